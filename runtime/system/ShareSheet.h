#pragma once
#include <string>
#include <vector>

namespace rt {

// The system's share sheet: hands a text, or a file with a text, to another application the
// player picks. Its outcome is not reported.
class ShareSheet {
public:
    virtual ~ShareSheet() = default;
    virtual bool supported() const = 0;
    // False when nothing was handed on.
    virtual bool shareText(const std::string& title, const std::string& message) = 0;
    virtual bool shareFile(const std::string& path, const std::string& title, const std::string& message) = 0;
};

// The desktop has no share sheet.
class UnsupportedShareSheet final : public ShareSheet {
public:
    bool supported() const override { return false; }
    bool shareText(const std::string&, const std::string&) override { return false; }
    bool shareFile(const std::string&, const std::string&, const std::string&) override { return false; }
};

// Remembers every share (tests).
class RecordingShareSheet final : public ShareSheet {
public:
    struct Share {
        std::string path;  // empty for a text share
        std::string title;
        std::string message;
        bool operator==(const Share&) const = default;
    };
    bool supported() const override { return true; }
    bool shareText(const std::string& title, const std::string& message) override {
        shares.push_back({"", title, message});
        return true;
    }
    bool shareFile(const std::string& path, const std::string& title, const std::string& message) override {
        shares.push_back({path, title, message});
        return true;
    }
    std::vector<Share> shares;
};

}  // namespace rt
