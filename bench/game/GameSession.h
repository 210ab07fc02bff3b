#pragma once
// A headless run of the packaged game for benchmarks, stepped frame by frame, with clicks given
// in the game's own coordinates.
#include <filesystem>
#include <memory>
#include <sstream>

#include "app/AppRunner.h"
#include "runtime/display/Stage.h"
#include "runtime/system/NativeApplication.h"

namespace wob::bench {

namespace fs = std::filesystem;

// The main menu is up on the eleventh frame of a headless run (a quarter second after loading).
constexpr int kFramesToMainMenu = 11;
// The size the game was designed for.
constexpr int kGameWidth = 1024;
constexpr int kGameHeight = 600;

struct Session {
    std::ostringstream messages;
    std::unique_ptr<wob::AppRunner> app;

    int width, height;

    explicit Session(const fs::path& storage, int w = kGameWidth, int h = kGameHeight) : width(w), height(h) {
        rt::NativeApplication::setInstance(std::make_shared<rt::NativeApplication>());
        wob::AppOptions o;
        o.headless = true;
        o.frames = 1000000;
        o.storageDir = storage.string();
        o.moduleFile = WOB_GAME_MODULE;
        o.width = w;
        o.height = h;
        app = std::make_unique<wob::AppRunner>(o, messages);
        app->start();
    }
    ~Session() {
        app->finish();
        app->loop().runFrame();  // the stopped module is released at the end of a frame
        app.reset();
        rt::NativeApplication::setInstance(nullptr);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) app->step();
    }
    // (x, y) in the game's own 1024 x 600 coordinates; the game is stretched to fill the window.
    void click(int gx, int gy, int settle) {
        const int x = gx * width / kGameWidth, y = gy * height / kGameHeight;
        rt::Stage& stage = app->stage();
        stage.pointerMove(x, y);
        stage.pointerDown(x, y);
        stage.pointerUp(x, y);
        frames(settle);
    }
};

inline fs::path storage() {
    fs::path dir = fs::temp_directory_path() / "wob_bench_game";
    fs::create_directories(dir);
    return dir;
}

// The dressing screen: the main menu's play button, then ten frames for the screen to settle.
inline void toDressingScreen(Session& s) {
    s.frames(kFramesToMainMenu);
    s.click(512, 355, 10);
}

}  // namespace wob::bench
