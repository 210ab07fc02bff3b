// The press animations of the game's clip buttons, written as frame actions of a clip file: the
// back button's five-frame layout and the icons' six-frame layout.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "runtime/clips/ClipFile.h"
#include "runtime/clips/MovieClip.h"
#include "runtime/display/Sprite.h"
#include "runtime/events/Event.h"
#include "runtime/graphics/BitmapData.h"
#include "tests/runtime/clips/ClipTestSupport.h"

namespace {

// Both layouts as the buttons file writes them; each clip has a 40 x 40 square to be clicked.
constexpr const char* kButtons = R"(<clips root="Back">
  <symbol name="Back" frames="5">
    <rect width="40" height="40" color="#336699"/>
    <frame number="1"><rememberStart/><stop/><playOnClick frame="2"/></frame>
    <frame number="2"><setScale value="0.8"/><moveBy x="8" y="8"/></frame>
    <frame number="3"><setScale value="0.7"/><moveBy x="2" y="2"/></frame>
    <frame number="4"><setScale value="0.8"/><moveBy x="-2" y="-2"/></frame>
    <frame number="5"><setScale value="1"/><returnToStart/><gotoAndStop frame="1"/></frame>
  </symbol>
  <symbol name="Icon" frames="6">
    <rect width="40" height="40" color="#993366"/>
    <frame number="1"><rememberStart/><stop/><playOnClick frame="2"/></frame>
    <frame number="3"><setScale value="0.8"/><moveBy x="8" y="8"/></frame>
    <frame number="4"><setScale value="0.7"/><moveBy x="2" y="2"/></frame>
    <frame number="5"><setScale value="0.8"/><moveBy x="-2" y="-2"/></frame>
    <frame number="6"><setScale value="1"/><returnToStart/><gotoAndStop frame="1"/></frame>
  </symbol>
</clips>)";

struct State {
    int frame;
    double scale, x, y;
    bool playing;
};

struct Layout {
    const char* symbol;
    std::vector<State> afterClickThenEachFrame;  // [0]: right after the click
    // The scale right after a click two frames into a press: frame 2 sets it again, or (when
    // frame 2 leaves the scale alone) it stays as the last step set it.
    double scaleAfterMidPressClick;
};

void PrintTo(const Layout& layout, std::ostream* os) { *os << layout.symbol; }

// The clip sits at 0,0 inside an item's display at 100,50 on the stage.
class ButtonPressTest : public ::testing::TestWithParam<Layout> {
protected:
    void SetUp() override {
        file = rt::testing::clipsFrom(kButtons);
        ASSERT_TRUE(file);
        item = std::make_shared<rt::Sprite>();
        item->setX(100);
        item->setY(50);
        pump.stage->addChild(item);
        clip = file->instantiate(GetParam().symbol);
        ASSERT_TRUE(clip);
        item->addChild(clip);  // as a clip item shows its fresh instance: at 0,0 of the item
        pump.step();
    }
    void click() { pump.click(item->x() + 20, item->y() + 20); }
    void expectState(const State& want, const std::string& when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(clip->currentFrame(), want.frame);
        EXPECT_DOUBLE_EQ(clip->scaleX(), want.scale);
        EXPECT_DOUBLE_EQ(clip->scaleY(), want.scale);
        EXPECT_DOUBLE_EQ(clip->x(), want.x);
        EXPECT_DOUBLE_EQ(clip->y(), want.y);
        EXPECT_EQ(clip->isPlaying(), want.playing);
    }
    void expectResting() { expectState({1, 1, 0, 0, false}, "resting"); }
    // A whole press: the click and every frame of the table.
    void press() {
        click();
        pump.step(static_cast<int>(GetParam().afterClickThenEachFrame.size()) - 1);
    }

    rt::testing::FramePump pump;
    std::shared_ptr<rt::ClipFile> file;
    std::shared_ptr<rt::Sprite> item;
    std::shared_ptr<rt::MovieClip> clip;
};

TEST_P(ButtonPressTest, PressShrinksShiftsAndSpringsBackToTheStart) {
    expectResting();
    click();
    const auto& states = GetParam().afterClickThenEachFrame;
    for (size_t i = 0; i < states.size(); ++i) {
        if (i > 0) pump.step();
        expectState(states[i], "display frame " + std::to_string(i) + " after the click");
    }
    pump.step(3);
    expectResting();
}

TEST_P(ButtonPressTest, ClickInMidPressRestartsFromTheStartPosition) {
    click();
    pump.step(2);  // mid-press: shrunk and shifted
    EXPECT_NE(clip->x(), 0);
    click();
    const auto& states = GetParam().afterClickThenEachFrame;
    State restarted = states[0];
    restarted.scale = GetParam().scaleAfterMidPressClick;
    expectState(restarted, "right after the second click");
    pump.step(static_cast<int>(states.size()) - 1);
    expectResting();
}

TEST_P(ButtonPressTest, TwoQuickClicksStillEndAtScaleOneOnTheStart) {
    click();
    click();
    EXPECT_EQ(clip->currentFrame(), 2);
    EXPECT_TRUE(clip->isPlaying());
    pump.step(static_cast<int>(GetParam().afterClickThenEachFrame.size()) - 1);
    expectResting();
}

TEST_P(ButtonPressTest, ManyPressesLeaveOneClickHandler) {
    for (int i = 0; i < 5; ++i) press();
    expectResting();
    // A second handler would put the clip back on its start after the first one had already
    // played frame 2's shift, so the first state after a click tells how many ran.
    click();
    expectState(GetParam().afterClickThenEachFrame[0], "after the sixth click");
}

TEST_P(ButtonPressTest, MovingTheItemBetweenPressesKeepsTheStartRelativeToIt) {
    press();
    item->setX(300);
    item->setY(10);
    press();
    expectResting();
    EXPECT_EQ(clip->field("startX").toNumber(), 0);
    EXPECT_EQ(clip->field("startY").toNumber(), 0);
}

TEST_P(ButtonPressTest, TheItemHearsTheSameClickAtOnce) {
    int heardOnFrame = 0;
    item->addEventListener(rt::MouseEvent::CLICK, [&](rt::Event&) { heardOnFrame = clip->currentFrame(); });
    click();
    EXPECT_EQ(heardOnFrame, 2);  // the animation has started, and nothing waits for its end
}

INSTANTIATE_TEST_SUITE_P(Layouts, ButtonPressTest,
                         ::testing::Values(Layout{"Back",
                                                  {{2, 0.8, 8, 8, true},
                                                   {3, 0.7, 10, 10, true},
                                                   {4, 0.8, 8, 8, true},
                                                   {1, 1, 0, 0, false}},
                                                  0.8},
                                           Layout{"Icon",
                                                  {{2, 1, 0, 0, true},
                                                   {3, 0.8, 8, 8, true},
                                                   {4, 0.7, 10, 10, true},
                                                   {5, 0.8, 8, 8, true},
                                                   {1, 1, 0, 0, false}},
                                                  0.7}),
                         [](const auto& info) { return std::string(info.param.symbol); });

// The game's own buttons file: every button clip presses by the table of its layout.
TEST(ShippedButtonsTest, EveryButtonClipPressesByItsLayout) {
    const std::string tests = WOB_TEST_DATA_DIR;
    std::ifstream in(tests.substr(0, tests.rfind("/tests/")) + "/game/clips/buttons.xml");
    ASSERT_TRUE(in) << "the game's buttons file";
    const std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    auto file = rt::ClipFile::fromDocument(
        xml, [](const std::string&, std::string&) { return rt::BitmapData::create(40, 40, true, 0xFF808080); }, &error);
    ASSERT_TRUE(file) << error;
    rt::testing::FramePump pump;
    int buttons = 0;
    for (const std::string& name : file->symbolNames()) {
        auto clip = file->instantiate(name);
        if (clip->totalFrames() != 5 && clip->totalFrames() != 6) continue;
        ++buttons;
        SCOPED_TRACE(name);
        const bool layoutA = clip->totalFrames() == 5;
        auto item = std::make_shared<rt::Sprite>();
        item->addChild(clip);
        pump.stage->addChild(item);
        rt::MouseEvent click(rt::MouseEvent::CLICK);
        clip->dispatchEvent(click);
        if (!layoutA) {
            EXPECT_EQ(clip->scaleX(), 1);  // frame 2 holds still
            pump.step();
        }
        EXPECT_DOUBLE_EQ(clip->scaleX(), 0.8);
        EXPECT_DOUBLE_EQ(clip->x(), 8);
        pump.step();
        EXPECT_DOUBLE_EQ(clip->scaleY(), 0.7);
        EXPECT_DOUBLE_EQ(clip->y(), 10);
        pump.step(2);
        EXPECT_EQ(clip->currentFrame(), 1);
        EXPECT_FALSE(clip->isPlaying());
        EXPECT_DOUBLE_EQ(clip->scaleX(), 1);
        EXPECT_DOUBLE_EQ(clip->x(), 0);
        pump.stage->removeChild(item.get());
    }
    EXPECT_GT(buttons, 0);
}

}  // namespace
