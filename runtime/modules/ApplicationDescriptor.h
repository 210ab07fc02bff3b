#pragma once
#include <filesystem>
#include <string>

namespace rt {

// The application descriptor: an XML file named application.xml in the packaged files folder
// (its source is runtime/modules/application.xml). The runtime loads it once and hands out
// its text; the host reads its settings from it.
class ApplicationDescriptor {
public:
    static constexpr const char* kFileName = "application.xml";

    // The descriptor of the packaged files folder, else the copy in the source tree; when
    // neither can be read the text is empty and error() says why.
    static ApplicationDescriptor load(const std::filesystem::path& packagedFolder);
    // The application's descriptor, loaded from AppFolders::current() on first use.
    static const ApplicationDescriptor& current();
    static void setCurrent(ApplicationDescriptor descriptor);

    ApplicationDescriptor() = default;
    ApplicationDescriptor(std::string text, std::filesystem::path path) : text_(std::move(text)), path_(std::move(path)) {}

    bool loaded() const { return !path_.empty(); }
    const std::string& text() const { return text_; }
    const std::filesystem::path& path() const { return path_; }
    const std::string& error() const { return error_; }

private:
    std::string text_;
    std::filesystem::path path_;
    std::string error_;
};

}  // namespace rt
