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
// Where the doll stands: its canvas left of the slot label, which reaches in at the bottom right.
inline const rt::IntRect kDoll{352, 14, 236, 580};
inline const rt::IntRect kBackdrop{400, 0, 200, 12};  // a strip of the backdrop above the doll
inline const rt::IntRect kSlotLabel{590, 506, 280, 44};

// Button centres.
struct Point {
    int x, y;
};
inline constexpr Point kStart{512, 355};
inline constexpr Point kMusic{64, 64};
inline constexpr Point kBack{66, 530};
inline constexpr Point kRandom{136, 416};
inline constexpr Point kRemoveShoes{720, 188};
inline constexpr Point kSave{824, 416};
inline constexpr Point kLoad{934, 416};
inline constexpr Point kPhoto{934, 530};

// The dressing screen's categories, each row a left arrow (previous item), the category's
// picture and a right arrow (both next item): face, hair and top on the left, bottom, shoes and
// backdrop on the right.
struct CategoryButtons {
    const char* category;
    Point previous, picture, next;
};
inline constexpr CategoryButtons kCategories[] = {
    {"face", {46, 74}, {136, 74}, {228, 74}},         {"hair", {46, 188}, {136, 188}, {228, 188}},
    {"top", {46, 302}, {136, 302}, {228, 302}},       {"bottom", {797, 74}, {888, 74}, {979, 74}},
    {"shoes", {797, 188}, {888, 188}, {979, 188}},    {"backdrop", {797, 302}, {888, 302}, {979, 302}},
};
inline constexpr const CategoryButtons& kFace = kCategories[0];
inline constexpr const CategoryButtons& kHair = kCategories[1];
inline constexpr const CategoryButtons& kTop = kCategories[2];
inline constexpr const CategoryButtons& kBottom = kCategories[3];
inline constexpr const CategoryButtons& kShoes = kCategories[4];
inline constexpr const CategoryButtons& kBackdropButtons = kCategories[5];
}  // namespace screen

}  // namespace wob::gametest
