#pragma once
#include <string>
#include <vector>

namespace rt {

// Opens a link outside the application: the browser, or the application that owns the
// link's scheme (a store, the mail program). The caller decides which links it may open.
class LinkOpener {
public:
    virtual ~LinkOpener() = default;
    // True when the link was handed on; false when it was refused or could not be handed on.
    virtual bool open(const std::string& url) = 0;
};

// Starts the desktop's opener program (xdg-open) with the link as its one argument: no shell
// is involved, so the link reaches the program exactly as given. Links that are empty, hold a
// line break or start with "-" (which the program would read as an option) are refused.
class DesktopLinkOpener final : public LinkOpener {
public:
    explicit DesktopLinkOpener(std::string program = "xdg-open") : program_(std::move(program)) {}
    bool open(const std::string& url) override;

private:
    std::string program_;
};

// Opens nothing and remembers every link it was asked to open (headless runs, tests).
class RecordingLinkOpener final : public LinkOpener {
public:
    bool open(const std::string& url) override {
        opened.push_back(url);
        return accept;
    }
    std::vector<std::string> opened;
    bool accept = true;
};

}  // namespace rt
