#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "app/AppRunner.h"
#include "runtime/graphics/Rectangle.h"

namespace rt {
class BitmapData;
}

namespace wob::gametest {

// One headless run of the packaged game with a given storage folder, driven frame by frame.
// Clicks go to the stage between frames, as the headless backend would deliver them.
class GameSession {
public:
    // Runs the packaged game, or the module file given.
    explicit GameSession(const std::filesystem::path& storage, const std::string& module = WOB_GAME_MODULE);
    ~GameSession();

    bool started() const { return started_; }
    std::string messages() const { return messages_.str(); }

    void frames(int n);
    // A click at a stage point, then `settle` frames so press animations end and menus show.
    void click(int x, int y, int settle = 8);
    // The last presented frame.
    const rt::BitmapData& frame() const;
    // A fingerprint of the last frame's pixels inside `area`.
    uint64_t regionHash(const rt::IntRect& area) const;
    AppRunner& app() { return *app_; }

private:
    std::ostringstream messages_;
    std::unique_ptr<AppRunner> app_;
    bool started_ = false;
};

// Stage points and areas of the shipped game's screens.
namespace screen {
inline const rt::IntRect kDoll{352, 14, 320, 580};   // where the doll stands
inline const rt::IntRect kBackdrop{400, 0, 200, 12};  // a strip of the backdrop above the doll
inline const rt::IntRect kSlotLabel{680, 480, 190, 100};
}  // namespace screen

}  // namespace wob::gametest
