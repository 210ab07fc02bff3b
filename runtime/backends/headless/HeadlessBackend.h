#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/backends/headless/InputScript.h"
#include "runtime/render/Backend.h"

namespace rt {

// A backend without a window: frames are kept in memory, input comes from a script, frames run
// back to back. Used by tests and by `--headless` runs.
class HeadlessBackend final : public Backend {
public:
    explicit HeadlessBackend(InputScript script = {});
    ~HeadlessBackend() override;

    bool init(int width, int height, const std::string& title, std::string& error) override;
    // Delivers the script's actions for the frame the loop runs next (frames count from 1),
    // together with any earlier ones not yet delivered.
    void pollInput(Stage& stage, EventLoop& loop) override;
    void present(const BitmapData& frame) override;
    void waitForNextFrame(double) override {}
    bool setClipboardText(const std::string& text) override {
        clipboard_ = text;
        return true;
    }
    // Headless runs have no further windows.
    std::shared_ptr<NativeWindowPort> nativeWindows() override { return nullptr; }
    void shutdown() override {}

    // The last presented frame; none before the first.
    const std::shared_ptr<BitmapData>& frame() const { return frame_; }
    // The last frame as PNG bytes; empty before the first.
    std::vector<uint8_t> screenshot() const;
    const std::string& clipboardText() const { return clipboard_; }
    int width() const { return width_; }
    int height() const { return height_; }
    const InputScript& script() const { return script_; }
    // How many script actions have been delivered.
    size_t delivered() const { return next_; }

private:
    void deliver(const InputAction& action, Stage& stage);

    InputScript script_;
    size_t next_ = 0;
    std::shared_ptr<BitmapData> frame_;
    const BitmapData* copiedFrom_ = nullptr;
    uint64_t copiedVersion_ = 0;
    std::string clipboard_;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace rt
