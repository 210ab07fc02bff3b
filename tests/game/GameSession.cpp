/*
 * Runs the application headless inside a test and moves it on only when the test asks. Frames step
 * the runner, clicks go to its stage and then step it so the game can react, and the picture and
 * its hash are read back from the headless backend. The runner writes into the session's message
 * stream, and both share the process-wide application instance, which is set before the runner
 * exists and cleared after it is gone.
 */
#include "tests/game/GameSession.h"

#include <cstdlib>

#include "runtime/backends/headless/HeadlessBackend.h"
#include "runtime/display/Stage.h"
#include "runtime/graphics/BitmapData.h"
#include "runtime/system/NativeApplication.h"

namespace wob::gametest {

GameSession::GameSession(const std::filesystem::path& storage, const std::string& module) {
    rt::NativeApplication::setInstance(std::make_shared<rt::NativeApplication>());
    AppOptions o;
    o.headless = true;
    o.verbose = std::getenv("WOB_GAME_VERBOSE") != nullptr;
    o.frames = 1000000;  // the test decides when the run ends
    o.storageDir = storage.string();
    o.moduleFile = module;
    app_ = std::make_unique<AppRunner>(o, messages_);
    started_ = app_->start();
}

GameSession::~GameSession() {
    if (started_) {
        app_->finish();
        app_->loop().runFrame();  // the stopped module is released at the end of a frame
    }
    // Destroyed by hand, since as a member it would otherwise outlive the application instance
    // cleared next.
    app_.reset();
    rt::NativeApplication::setInstance(nullptr);
}

void GameSession::frames(int n) {
    for (int i = 0; i < n; ++i) app_->step();
}

void GameSession::click(int x, int y, int settle) {
    rt::Stage& stage = app_->stage();
    stage.pointerMove(x, y);
    stage.pointerDown(x, y);
    stage.pointerUp(x, y);
    frames(settle);
}

const rt::BitmapData& GameSession::frame() const { return *app_->headless()->frame(); }

uint64_t GameSession::regionHash(const rt::IntRect& area) const {
    const rt::BitmapData& f = frame();
    uint64_t h = 1469598103934665603ull;
    for (int y = area.y; y < area.y + area.height; ++y)
        for (int x = area.x; x < area.x + area.width; ++x) {
            h ^= f.getPixel32(x, y);
            h *= 1099511628211ull;
        }
    return h;
}

}  // namespace wob::gametest
