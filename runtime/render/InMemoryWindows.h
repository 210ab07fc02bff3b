#pragma once
#include <memory>
#include <vector>

#include "runtime/display/NativeWindow.h"
#include "runtime/render/Renderer.h"

namespace rt {

// A native window that shows nothing: its stage is drawn into a frame in memory on demand.
// Tests look at what a second window would show and play the user's actions on its stage.
class InMemoryWindow final : public NativeWindow {
public:
    explicit InMemoryWindow(NativeWindowInitOptions options);

    // Draws the stage as the window would show it now.
    const BitmapData& render();
    Renderer& renderer() { return renderer_; }
    int activations() const { return activations_; }

protected:
    void activateNative() override { ++activations_; }
    void closeNative() override {}

private:
    Renderer renderer_;
    int activations_ = 0;
};

// Opens in-memory windows and keeps every one it opened, in order.
class InMemoryWindowPort final : public NativeWindowPort {
public:
    bool supported() const override { return true; }
    std::shared_ptr<NativeWindow> open(const NativeWindowInitOptions& options) override;

    const std::vector<std::shared_ptr<InMemoryWindow>>& windows() const { return windows_; }

private:
    std::vector<std::shared_ptr<InMemoryWindow>> windows_;
};

}  // namespace rt
