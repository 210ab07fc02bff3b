/*
 * Backs native windows with frames in memory, redrawn on request and only when the stage has
 * changed.
 */
#include "runtime/render/InMemoryWindows.h"

#include "runtime/display/Stage.h"

namespace rt {

// stage() can be used here because the base class is built before renderer_.
InMemoryWindow::InMemoryWindow(NativeWindowInitOptions options)
    : NativeWindow(std::move(options)), renderer_(stage()) {}

const BitmapData& InMemoryWindow::render() {
    renderer_.renderIfChanged();
    return renderer_.frame();
}

std::shared_ptr<NativeWindow> InMemoryWindowPort::open(const NativeWindowInitOptions& options) {
    auto window = std::make_shared<InMemoryWindow>(options);
    windows_.push_back(window);
    return window;
}

}  // namespace rt
