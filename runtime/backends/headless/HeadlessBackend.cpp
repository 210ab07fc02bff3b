/*
 * Plays scripted input into the stage and keeps its own copy of the last presented picture. The
 * event loop's frame count decides which actions are due, and next_ only moves forward, so no
 * action is delivered twice. present() recognises a picture it already holds by address, version
 * and size, and screenshot() encodes the kept copy.
 */
#include "runtime/backends/headless/HeadlessBackend.h"

#include <algorithm>

#include "runtime/core/EventLoop.h"
#include "runtime/display/Stage.h"
#include "runtime/graphics/BitmapData.h"
#include "runtime/graphics/ImageCodec.h"
#include "runtime/render/WindowInput.h"

namespace rt {

HeadlessBackend::HeadlessBackend(InputScript script) : script_(std::move(script)) {}

HeadlessBackend::~HeadlessBackend() = default;

bool HeadlessBackend::init(int width, int height, const std::string&, std::string& error) {
    if (!BitmapData::validSize(width, height)) {
        error = "the window size " + std::to_string(width) + "x" + std::to_string(height) + " is not allowed";
        return false;
    }
    // Set only after the check, so a refused size leaves the earlier values.
    width_ = width;
    height_ = height;
    return true;
}

void HeadlessBackend::pollInput(Stage& stage, EventLoop& loop) {
    // With frameCount() at 29 this is 30, so an action for frame 30 goes out now. The loop below
    // may stop at the first later frame because the actions are sorted.
    const uint64_t frame = loop.frameCount() + 1;
    const auto& actions = script_.actions();
    while (next_ < actions.size() && static_cast<uint64_t>(actions[next_].frame) <= frame) deliver(actions[next_++], stage);
}

void HeadlessBackend::deliver(const InputAction& a, Stage& stage) {
    using Kind = InputAction::Kind;
    switch (a.kind) {
        case Kind::Click:
            stage.pointerMove(a.x, a.y);
            stage.pointerDown(a.x, a.y);
            stage.pointerUp(a.x, a.y);
            break;
        case Kind::Down:
            stage.pointerDown(a.x, a.y);
            break;
        case Kind::Up:
            stage.pointerUp(a.x, a.y);
            break;
        case Kind::Move:
            stage.pointerMove(a.x, a.y);
            break;
        case Kind::Key:
            // Press and release go out in the same poll with character code 0; typed characters
            // come from Text actions instead.
            WindowInput::keyDown(stage, a.keyCode, 0);
            WindowInput::keyUp(stage, a.keyCode, 0);
            break;
        case Kind::Text:
            stage.textInput(a.text);
            break;
        case Kind::Deactivate:
            WindowInput::focusChanged(false);
            break;
        case Kind::Activate:
            WindowInput::focusChanged(true);
            break;
    }
}

void HeadlessBackend::present(const BitmapData& frame) {
    // A disposed bitmap leaves the previous copy in place for frame() and screenshot().
    if (frame.disposed()) return;
    // Copy only when the frame really is a new picture.
    if (frame_ && copiedFrom_ == &frame && copiedVersion_ == frame.version() && frame_->width() == frame.width() &&
        frame_->height() == frame.height())
        return;
    // A kept frame that nobody else holds takes the new pixels in place of a fresh copy.
    if (frame_ && frame_.use_count() == 1 && frame_->width() == frame.width() && frame_->height() == frame.height() &&
        frame_->transparent() == frame.transparent())
        std::copy_n(frame.constData(), static_cast<size_t>(frame.stride()) * frame.height(), frame_->data());
    else
        frame_ = frame.clone();
    // Kept for comparison only and never dereferenced, as the backend does not own the source
    // bitmap.
    copiedFrom_ = &frame;
    copiedVersion_ = frame.version();
}

std::vector<uint8_t> HeadlessBackend::screenshot() const {
    if (!frame_) return {};
    return encodePng(*frame_);
}

}  // namespace rt
