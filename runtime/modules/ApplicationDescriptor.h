#pragma once
#include <cstddef>
#include <filesystem>
#include <string>

namespace rt {

// The application descriptor: an XML file named application.xml in the packaged files folder
// (its source is runtime/modules/application.xml). The runtime loads it once and hands out
// its text; the root module to run is named by its initialWindow/content, the host reads its
// settings (the description texts) and its service addresses (the services element) from it.
class ApplicationDescriptor {
public:
    static constexpr const char* kFileName = "application.xml";
    // The largest descriptor file read from outside the packaged folder (--descriptor).
    static constexpr std::size_t kMaxBytes = 1u << 20;

    // The descriptor of the packaged files folder, else the copy in the source tree; when
    // neither can be read the text is empty and error() says why.
    static ApplicationDescriptor load(const std::filesystem::path& packagedFolder);
    // The application's descriptor, loaded from AppFolders::current() on first use.
    static const ApplicationDescriptor& current();
    static void setCurrent(ApplicationDescriptor descriptor);
    // Forgets the current descriptor; the next current() loads it again.
    static void reset();

    ApplicationDescriptor() = default;
    ApplicationDescriptor(std::string text, std::filesystem::path path) : text_(std::move(text)), path_(std::move(path)) {}

    bool loaded() const { return !path_.empty(); }
    const std::string& text() const { return text_; }
    const std::filesystem::path& path() const { return path_; }
    const std::string& error() const { return error_; }

    // The packaged file name in initialWindow/content (surrounding white space dropped); empty
    // when the descriptor names none or is not well-formed.
    std::string content() const;

    // This descriptor with its settings (the description elements) and its services element
    // taken from the descriptor file at `file`; everything else, the root module included,
    // stays. A file that cannot be read, is larger than kMaxBytes or is not well-formed XML
    // gives this descriptor without any settings or services, and *error names the file and
    // the reason.
    ApplicationDescriptor withSettingsOf(const std::filesystem::path& file, std::string* error) const;

private:
    std::string text_;
    std::filesystem::path path_;
    std::string error_;
};

}  // namespace rt
