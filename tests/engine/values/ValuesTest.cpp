/*
 * Runs the engine's value functions by key and compares the text they leave on their node, with
 * "<unchanged>" standing for a node that was not written. Most tests go through compute, which can
 * also hand back the function's boolean result, so value and success are checked separately.
 * Arguments are plain texts turned into nodes by args, or literals and real items passed directly.
 * The random, item and pointer tests first put a random source, a booted menu or a stage in place,
 * because those functions read engine state as well as their arguments.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/ViewPort.h"
#include "engine/menus/ItemBase.h"
#include "engine/menus/Items.h"
#include "engine/variables/CustomVariables.h"
#include "engine/variables/CustomVariable.h"
#include "runtime/core/Random.h"
#include "runtime/display/Stage.h"
#include "runtime/graphics/BitmapData.h"
#include "engine/Library.h"
#include "engine/values/ItemValues.h"
#include "tests/engine/functions/BuiltinFixture.h"

namespace lumora::testing {
namespace {

class BuiltinValues : public BuiltinFixture {};

// Real to int cuts toward zero, so -3.99 gives -3 and not -4. 2147483648 is 2^31, one past the
// largest 32-bit int, and comes out as the smallest. Numbers are written with an exponent from
// 1e21 upward and below 0.000001, which is why 0.000001 stays plain and 0.0000001 becomes 1e-7.
// Unreadable text is 0 as an int but NaN as a number, while empty text is 0 in both.
TEST_F(BuiltinValues, ConversionsFollowTheNumberAndTextRules) {
    struct Case {
        const char* key;
        std::vector<std::string> texts;
        const char* expected;
    } cases[] = {
        {"convertRealToInt", {"3.99"}, "3"},
        {"convertRealToInt", {"-3.99"}, "-3"},
        {"convertRealToInt", {"1e3"}, "1000"},
        {"convertRealToInt", {"abc"}, "0"},
        {"convertRealToInt", {""}, "0"},
        {"convertRealToInt", {"<absent>"}, "0"},
        {"convertRealToInt", {"2147483648"}, "-2147483648"},  // wraps
        {"convertIntToReal", {"2.5"}, "2"},
        {"convertIntToString", {" 42 "}, "42"},
        {"convertNumberToString", {"007.50"}, "7.5"},
        {"convertNumberToString", {""}, "0"},
        {"convertNumberToString", {"<absent>"}, "0"},
        {"convertNumberToString", {"abc"}, "NaN"},
        {"convertNumberToString", {"1e21"}, "1e+21"},
        {"convertNumberToString", {"0.0000001"}, "1e-7"},
        {"convertNumberToString", {"0.000001"}, "0.000001"},
        {"concatString", {"ab", ""}, "ab"},
        {"concatString", {"a, ", "b"}, "a, b"},
        {"concatString", {"<absent>", "b"}, "b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + ::testing::PrintToString(c.texts));
        // Starts as the opposite of what is expected, so the check fails if the call never reports
        // a result.
        bool result = false;
        EXPECT_EQ(compute(c.key, args(c.texts), &result), c.expected);
        EXPECT_TRUE(result);
    }
}

TEST_F(BuiltinValues, MissingArgumentsLeaveTheNodeUnchanged) {
    struct Case {
        const char* key;
        std::vector<std::string> texts;
    } cases[] = {
        {"convertRealToInt", {}},      {"convertNumberToString", {"<none>"}}, {"concatString", {"a"}},
        {"realMath", {"1", "+"}},      {"realMath", {"1", "<none>", "2"}},    {"randomInt", {"1"}},
        {"menuItemText", {}},          {"menuItemX", {"<none>"}},             {"imageColorAtXY", {"0", "0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        bool result = true;
        EXPECT_EQ(compute(c.key, args(c.texts), &result), "<unchanged>");
        EXPECT_FALSE(result);
    }
}

// The expected numbers fit floor(low + r * (high - low + 1)). For 1 to 6 and r = 0.5 that is
// floor(1 + 3) = 4. With negative bounds the floor matters: -3 + 0.4 * 3 = -1.8 gives -2. A low
// above the high makes the width negative, so 6 and 1 with 0.99 give 6 - 3.96 = 2.04, hence 2. The
// text "abc" counts as 0.
TEST_F(BuiltinValues, RandomIntSpansLowToHighWithTheInjectedSource) {
    struct Case {
        const char *low, *high;
        double r;
        const char* expected;
    } cases[] = {
        {"1", "6", 0.0, "1"},     {"1", "6", 0.999999, "6"}, {"1", "6", 0.5, "4"},
        {"5", "5", 0.73, "5"},    {"6", "1", 0.0, "6"},      {"6", "1", 0.99, "2"},
        {"6", "5", 0.5, "6"},     {"-3", "-1", 0.4, "-2"},   {"abc", "2", 0.9, "2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.low) + " " + c.high + " " + std::to_string(c.r));
        ScriptEnvironment::setRandom(std::make_shared<rt::SequenceRandom>(std::vector<double>{c.r}));
        EXPECT_EQ(compute("randomInt", args({c.low, c.high})), c.expected);
    }
    // Over a spread of draws every face of a die occurs and nothing else does.
    std::vector<double> draws;
    // The draws i / 60 are spread evenly from 0 up to just below 1, so about ten of them fall on
    // each face.
    for (int i = 0; i < 60; ++i) draws.push_back(i / 60.0);
    ScriptEnvironment::setRandom(std::make_shared<rt::SequenceRandom>(draws));
    std::set<std::string> seen;
    for (int i = 0; i < 60; ++i) seen.insert(compute("randomInt", args({"1", "6"})));
    EXPECT_EQ(seen, (std::set<std::string>{"1", "2", "3", "4", "5", "6"}));
}

const char* kItems = R"(<game><menus><menu id="1" startup="true">
    <item id="1" type="text" x="10" y="20" text="Hello" className="t"/>
    <item id="2" type="image" x="57" y="3" src="pic.png"/>
  </menu></menus></game>)";

TEST_F(BuiltinValues, ItemValuesReadTheItemInTheSlotItself) {
    // One opaque red pixel beside one fully transparent pixel, so the colour checks can tell the
    // two columns apart.
    auto picture = rt::BitmapData::tryCreate(2, 1, true, 0);
    picture->setPixel32(0, 0, 0xFFFF0000);
    picture->setPixel32(1, 0, 0x00000000);
    // Registered under the src of item 2 before boot, so the picture is there when the items are
    // built.
    Library::setBitmapData("pic.png", picture);
    boot(kItems);
    ItemBase* text = Items::getItem(1);
    ItemBase* image = Items::getItem(2);
    ASSERT_TRUE(text && image);
    // Variable 9 is not declared in kItems; asking for it creates it, and setVariable then makes
    // it stand for the image.
    CustomVariable* pointer = CustomVariables::getCustomVariable(9);
    action("setVariable")->execute(nullptr, {pointer, image});

    EXPECT_EQ(compute("menuItemText", {text}), "Hello");
    EXPECT_EQ(compute("menuItemText", {image}), "<unchanged>");
    EXPECT_EQ(compute("menuItemX", {image}), "57");
    EXPECT_EQ(compute("menuItemY", {image}), "3");
    EXPECT_EQ(compute("menuItemX", {pointer}), "<unchanged>");  // a variable standing for it does not count
    action("moveMenuItem")->execute(nullptr, {image, lit("12.5"), lit("-4")});
    EXPECT_EQ(compute("menuItemX", {image}), "12.5");
    EXPECT_EQ(compute("menuItemY", {image}), "-4");

    // Coordinates count from the picture's own corner, not from the item's place in the menu.
    // Points outside the 2 by 1 picture give "0", the same text as the transparent pixel, and 0.9
    // is cut to column 0.
    struct Case {
        const char *x, *y, *expected;
    } pixels[] = {{"0", "0", "ffff0000"}, {"1", "0", "0"}, {"-1", "0", "0"}, {"2", "0", "0"}, {"0.9", "0", "ffff0000"}};
    for (const auto& c : pixels) {
        SCOPED_TRACE(std::string(c.x) + "," + c.y);
        EXPECT_EQ(compute("imageColorAtXY", {lit(c.x), lit(c.y), image}), c.expected);
    }
    EXPECT_EQ(compute("imageColorAtXY", {lit("0"), lit("0"), text}), "<unchanged>");
    // The top bit is set here, so the value has to be written as unsigned to give ff000000 and not
    // a negative number.
    EXPECT_EQ(ImageColorAtXY::hex(0xFF000000), "ff000000");
}

TEST_F(BuiltinValues, PointerIsInViewPortCoordinatesAndLoadedIsTheFlag) {
    boot(kItems);
    auto stage = std::make_shared<rt::Stage>();
    auto port = GameSettings::get().gameViewPort;
    // The port sits at 100, 50 on the stage, so a pointer at 40.7, 60.2 is at -59.3, 10.2 inside
    // it.
    stage->addChild(port);
    port->setX(100);
    port->setY(50);
    stage->pointerMove(40.7, 60.2);
    EXPECT_EQ(compute("stageX", {}), "-59");  // cut toward zero
    EXPECT_EQ(compute("stageY", {}), "10");
    GameSettings::get().gameLoaded = false;
    bool loaded = true;
    // The flag comes back twice, as the text and as the function's result; loaded is preset to
    // true so that a false result is noticed.
    EXPECT_EQ(compute("isGameLoaded", {}, &loaded), "false");
    EXPECT_FALSE(loaded);
    GameSettings::get().gameLoaded = true;
    EXPECT_EQ(compute("isGameLoaded", {}, &loaded), "true");
    EXPECT_TRUE(loaded);
}

}  // namespace
}  // namespace lumora::testing
