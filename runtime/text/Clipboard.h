#pragma once
#include <functional>
#include <memory>
#include <string>

namespace rt {

// The system clipboard, as far as the application uses it: putting text on it. The desktop
// backend installs its own implementation at start-up; until then (and in tests) the
// clipboard is an in-memory one.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    // Replaces the clipboard's content with UTF-8 text; false when the platform refused it.
    virtual bool putText(const std::string& utf8) = 0;
    // The text last put on the clipboard (empty when it holds none).
    virtual std::string text() const = 0;

    // The clipboard in use; never null.
    static Clipboard& system();
    // Installs the platform's clipboard; null goes back to an in-memory one.
    static void setSystem(std::shared_ptr<Clipboard> clipboard);
};

// A clipboard that only keeps the text.
class MemoryClipboard : public Clipboard {
public:
    bool putText(const std::string& utf8) override {
        text_ = utf8;
        return true;
    }
    std::string text() const override { return text_; }

private:
    std::string text_;
};

// A clipboard that hands text to a platform function (a backend's clipboard call) and keeps
// what the platform accepted.
class CallbackClipboard : public Clipboard {
public:
    using Put = std::function<bool(const std::string&)>;
    explicit CallbackClipboard(Put put) : put_(std::move(put)) {}
    bool putText(const std::string& utf8) override {
        if (!put_ || !put_(utf8)) return false;
        text_ = utf8;
        return true;
    }
    std::string text() const override { return text_; }

private:
    Put put_;
    std::string text_;
};

}  // namespace rt
