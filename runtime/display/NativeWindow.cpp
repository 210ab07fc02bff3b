/*
 * Gives each native window its own stage and lets one process-wide port do the opening. The base
 * class guards the subclass's native steps with a closed flag.
 */
#include "runtime/display/NativeWindow.h"

#include "runtime/display/Stage.h"

namespace rt {
namespace {
// A function-local static is built on first use, so a port can be installed even while other
// statics are still being initialised.
std::shared_ptr<NativeWindowPort>& installedPort() {
    static std::shared_ptr<NativeWindowPort> port;
    return port;
}
}  // namespace

NativeWindow::NativeWindow(NativeWindowInitOptions options)
    : options_(std::move(options)), stage_(std::make_shared<Stage>()) {
    stage_->setWindowSize(options_.width, options_.height);
}

NativeWindow::~NativeWindow() = default;

bool NativeWindow::isSupported() {
    const auto& p = installedPort();
    return p && p->supported();
}

std::shared_ptr<NativeWindow> NativeWindow::create(const NativeWindowInitOptions& options) {
    if (!isSupported()) return nullptr;
    return installedPort()->open(options);
}

void NativeWindow::setPort(std::shared_ptr<NativeWindowPort> port) { installedPort() = std::move(port); }

std::shared_ptr<NativeWindowPort> NativeWindow::port() { return installedPort(); }

void NativeWindow::activate() {
    if (!closed_) activateNative();
}

void NativeWindow::close() {
    if (closed_) return;
    // Set before the native close and the event, so a nested close() from either returns at once.
    closed_ = true;
    closeNative();
    Event closed(Event::CLOSE);
    dispatchEvent(closed);
}

}  // namespace rt
