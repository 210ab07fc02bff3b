/*
 * Drives clips through their timelines with a hand-stepped clock and checks frames, playing state,
 * layer properties and the effects of frame actions. Most tests build a clip from an XML document,
 * send it somewhere by code, by click or by stepping the pump, and compare it with a table of
 * expected states. Frame 1 actions run while a clip is being made, so anything meant to observe
 * them, such as a trace capture, has to exist beforehand. Gotos take effect at once, whereas
 * ordinary playing needs a display frame for each move.
 */
#include "runtime/clips/MovieClip.h"

#include <gtest/gtest.h>

#include "runtime/core/Trace.h"
#include "tests/runtime/clips/ClipTestSupport.h"

namespace rt {
namespace {

using testing::clipsFrom;
using testing::FramePump;

// Counter runs until its stop in frame 4. Jumper leaves frames 2 and 3 from within their own
// actions, with one action placed after a jump to see whether it still runs. Loop has two frames
// that send the clip to each other without end.
const char* kTimeline = R"(<clips>
  <symbol name="Counter" frames="5">
    <frame number="1"><setField name="seen" value="one"/></frame>
    <frame number="3" label="three"/>
    <frame number="4"><stop/></frame>
  </symbol>
  <symbol name="Jumper" frames="6">
    <frame number="2"><gotoAndPlay frame="5"/><setField name="skipped" value="yes"/></frame>
    <frame number="3"><gotoAndStop label="end"/></frame>
    <frame number="5"><setField name="five" value="yes"/></frame>
    <frame number="6" label="end"/>
  </symbol>
  <symbol name="Loop" frames="2">
    <frame number="1"><gotoAndPlay frame="2"/></frame>
    <frame number="2"><gotoAndPlay frame="1"/></frame>
  </symbol>
</clips>)";

// Counts entries per frame through frame scripts.
std::vector<int> recordEntries(MovieClip& clip, std::vector<int>& log) {
    // Frames are numbered from 1. The scripts hold the log by reference, so it has to live as long
    // as the clip may play, and callers read that log and not the copy returned. Frame 1 was
    // already entered when the clip was made, so this first entry is not recorded.
    for (int f = 1; f <= clip.totalFrames(); ++f) clip.addFrameScript(f, [&log, f](MovieClip&) { log.push_back(f); });
    return log;
}

TEST(MovieClip, PlaysOneFramePerDisplayFrameWrapsAndStopsWhereAnActionSaysSo) {
    FramePump pump;
    auto file = clipsFrom(kTimeline);
    auto clip = file->instantiate("Counter");  // not on the stage: frames reach it all the same
    EXPECT_EQ(clip->field("seen").toText(), "one") << "frame 1 actions run at construction";
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_EQ(clip->totalFrames(), 5);
    EXPECT_EQ(clip->framesLoaded(), 5);
    std::vector<int> log;
    recordEntries(*clip, log);
    // Three steps go from frame 1 to 2, 3 and 4, where the stop action holds the clip through the
    // next two steps.
    pump.step(3);
    EXPECT_EQ(clip->currentFrame(), 4);
    EXPECT_FALSE(clip->isPlaying());
    pump.step(2);
    EXPECT_EQ(clip->currentFrame(), 4);
    // Playing on does not enter frame 4 again, so its stop action does not catch the clip a second
    // time. Two steps then lead to 5 and, past the end, to 1, and the log holds 4 just once.
    clip->play();
    pump.step(2);
    EXPECT_EQ(clip->currentFrame(), 1) << "wraps after the last frame";
    EXPECT_EQ(log, (std::vector<int>{2, 3, 4, 5, 1}));
}

TEST(MovieClip, GotosFromCodeClampRunTheTargetAndIgnoreTheCurrentFrame) {
    FramePump pump;
    // The file is a temporary here and gone after this line; the clip has to go on working without
    // the caller holding it.
    auto clip = clipsFrom(kTimeline)->instantiate("Counter");
    std::vector<int> log;
    recordEntries(*clip, log);
    struct Step {
        std::function<void(MovieClip&)> go;
        int frame;
        bool playing;
    };
    // No display frame is stepped between these moves. Numbers are clamped to the timeline, so 99
    // becomes 5 and -4 becomes 1, while an unknown label changes neither the frame nor the playing
    // state. The nextFrame and prevFrame calls move by one and stop.
    const Step steps[] = {
        {[](MovieClip& c) { c.gotoAndStop(3); }, 3, false},
        {[](MovieClip& c) { c.gotoAndStop(3); }, 3, false},  // already there: no second entry
        {[](MovieClip& c) { c.gotoAndPlay(99); }, 5, true},
        {[](MovieClip& c) { c.gotoAndStop(-4); }, 1, false},
        {[](MovieClip& c) { c.gotoAndPlay("three"); }, 3, true},
        {[](MovieClip& c) { c.gotoAndStop("no such label"); }, 3, true},
        {[](MovieClip& c) { c.nextFrame(); }, 4, false},
        {[](MovieClip& c) { c.prevFrame(); }, 3, false},
    };
    for (const auto& s : steps) {
        s.go(*clip);
        EXPECT_EQ(clip->currentFrame(), s.frame);
        EXPECT_EQ(clip->isPlaying(), s.playing);
    }
    // Eight calls leave six entries: the second goto to frame 3 and the unknown label enter
    // nothing.
    EXPECT_EQ(log, (std::vector<int>{3, 5, 1, 3, 4, 3}));
}

TEST(MovieClip, AGotoInsideAnActionRunsTheTargetsActionsAndDropsTheRest) {
    FramePump pump;
    auto clip = clipsFrom(kTimeline)->instantiate("Jumper");
    std::vector<int> log;
    recordEntries(*clip, log);
    // The step reaches frame 2, whose jump runs frame 5 in the same step. The field set after the
    // jump is dropped.
    pump.step();
    EXPECT_EQ(clip->currentFrame(), 5);
    EXPECT_EQ(clip->field("five").toText(), "yes");
    EXPECT_FALSE(clip->hasField("skipped"));
    EXPECT_TRUE(clip->isPlaying());
    pump.step();
    EXPECT_EQ(clip->currentFrame(), 6);
    pump.step();
    EXPECT_EQ(clip->currentFrame(), 1);
    pump.step();
    EXPECT_EQ(clip->currentFrame(), 5);
    // The caller asks to play, but the stop in the jump made by frame 3 comes later and decides
    // the state.
    clip->gotoAndPlay(3);  // frame 3 jumps to the label "end" and stops there
    EXPECT_EQ(clip->currentFrame(), 6);
    EXPECT_FALSE(clip->isPlaying());
    // Frames 2 and 3 were reached but are missing here, since a jump in a frame's actions also
    // drops the script added to that frame. Anyone hooking scripts onto such frames has to reckon
    // with this.
    EXPECT_EQ(log, (std::vector<int>{5, 6, 1, 5, 6}));
}

TEST(MovieClip, EndlessJumpsAreCutOffAndTheClipStops) {
    FramePump pump;
    TraceCapture trace;
    // The endless jump starts in frame 1, so it is already running, and has to be cut off, inside
    // instantiate().
    auto clip = clipsFrom(kTimeline)->instantiate("Loop");
    EXPECT_FALSE(clip->isPlaying());
    EXPECT_TRUE(trace.contains("frame actions kept jumping")) << trace.debugText();
    // Which of the two frames the clip ends on is left open. The test only asks that it stays
    // there.
    int frame = clip->currentFrame();
    pump.step(3);
    EXPECT_EQ(clip->currentFrame(), frame);
}

TEST(MovieClip, LayersKeepTheirIndexesWhileKeyFramesChangeThem) {
    FramePump pump;
    auto clip = clipsFrom(R"(<clips><symbol name="S" frames="4">
        <layer kind="shape" name="back"><rect width="10" height="10" color="#FF0000"/></layer>
        <layer kind="shape" name="blink" x="5">
          <key frame="2" visible="false"/>
          <key frame="3" visible="true" x="7" scale="2"/>
        </layer>
        <layer kind="shape" name="late" from="3" to="3"/>
      </symbol></clips>)")->instantiate("S");
    struct Expect {
        bool blinkVisible;
        double blinkX, blinkScale;
        bool lateVisible;
    };
    // A key keeps the values it does not mention: frame 2 hides "blink" but leaves x at 5. Frame 4
    // has no key and holds what frame 3 set. The "late" layer shows in frame 3 alone.
    const Expect frames[] = {{true, 5, 1, false}, {false, 5, 1, false}, {true, 7, 2, true}, {true, 7, 2, false}};
    for (int f = 1; f <= 4; ++f) {
        if (f > 1) pump.step();
        ASSERT_EQ(clip->currentFrame(), f);
        // Layers that are hidden or out of their frame range remain children, which is what keeps
        // the index of every layer the same across frames.
        ASSERT_EQ(clip->numChildren(), 3);
        auto blink = clip->getChildAt(1);
        EXPECT_EQ(blink->name(), "blink");
        EXPECT_EQ(blink->visible(), frames[f - 1].blinkVisible) << "frame " << f;
        EXPECT_EQ(blink->x(), frames[f - 1].blinkX) << "frame " << f;
        EXPECT_EQ(blink->scaleX(), frames[f - 1].blinkScale) << "frame " << f;
        EXPECT_EQ(clip->getChildByName("late")->visible(), frames[f - 1].lateVisible) << "frame " << f;
    }
    // A change made by code lasts until the timeline reaches another key of that layer.
    clip->getChildAt(0)->setVisible(false);
    pump.step();  // back to frame 1: "back" has a single key, so nothing resets it
    EXPECT_FALSE(clip->getChildAt(0)->visible());
    // The key of frame 2 names only the visibility, yet it puts x back to 5. Reaching a key
    // applies the layer's full state, the inherited values included, so a change made by code is
    // lost there.
    clip->getChildAt(1)->setX(50);
    pump.step();  // frame 2: a key of "blink"
    EXPECT_EQ(clip->getChildAt(1)->x(), 5);
}

// Two button layouts with the same press animation. Back names the frame a click leads to, while
// Icon gives none and carries on from frame 1 into an empty frame 2, so its animation starts one
// frame later. The moves add up to 8 + 2 - 2 = 8, not zero, so it is returnToStart that brings the
// button home.
const char* kButtons = R"(<clips root="Buttons">
  <symbol name="Buttons">
    <layer kind="clip" symbol="Back" name="back" x="100" y="50"/>
    <layer kind="clip" symbol="Icon" name="icon" x="200.75" y="50"/>
  </symbol>
  <symbol name="Back" frames="5">
    <layer kind="shape"><rect width="40" height="40" color="#3366FF"/></layer>
    <frame number="1"><rememberStart/><stop/><playOnClick frame="2"/></frame>
    <frame number="2"><setScale value="0.8"/><moveBy x="8" y="8"/></frame>
    <frame number="3"><setScale value="0.7"/><moveBy x="2" y="2"/></frame>
    <frame number="4"><setScale value="0.8"/><moveBy x="-2" y="-2"/></frame>
    <frame number="5"><setScale value="1"/><returnToStart/><gotoAndStop frame="1"/></frame>
  </symbol>
  <symbol name="Icon" frames="6">
    <layer kind="shape"><rect width="40" height="40" color="#33FF66"/></layer>
    <frame number="1"><rememberStart/><stop/><playOnClick/></frame>
    <frame number="3"><setScale value="0.8"/><moveBy x="8" y="8"/></frame>
    <frame number="4"><setScale value="0.7"/><moveBy x="2" y="2"/></frame>
    <frame number="5"><setScale value="0.8"/><moveBy x="-2" y="-2"/></frame>
    <frame number="6"><setScale value="1"/><returnToStart/><gotoAndStop frame="1"/></frame>
  </symbol>
</clips>)";

// One scale stands for both axes, as the setScale action is expected to change them together.
struct Pose {
    int frame;
    double scale, x, y;
};

void expectPose(const MovieClip& c, const Pose& p, const std::string& when) {
    EXPECT_EQ(c.currentFrame(), p.frame) << when;
    EXPECT_DOUBLE_EQ(c.scaleX(), p.scale) << when;
    EXPECT_DOUBLE_EQ(c.scaleY(), p.scale) << when;
    EXPECT_DOUBLE_EQ(c.x(), p.x) << when;
    EXPECT_DOUBLE_EQ(c.y(), p.y) << when;
}

TEST(MovieClip, ButtonPressAnimationsOfBothLayoutsEndAtRestOnTheStartPosition) {
    struct Case {
        const char* name;
        double clickX;
        std::vector<Pose> poses;  // right after the click, then after each display frame
    };
    // The click shows its first pose at once, before any display frame: Back goes from 100 to 108,
    // then 110, then 108. Frame 5 does not appear in the list because it resets the button and
    // jumps to frame 1 within one step. The resting pose is listed twice to see that the button
    // stays there.
    const Case cases[] = {
        {"back", 110, {{2, 0.8, 108, 58}, {3, 0.7, 110, 60}, {4, 0.8, 108, 58}, {1, 1, 100, 50}, {1, 1, 100, 50}}},
        {"icon", 210,
         {{2, 1, 200, 50}, {3, 0.8, 208, 58}, {4, 0.7, 210, 60}, {5, 0.8, 208, 58}, {1, 1, 200, 50}, {1, 1, 200, 50}}},
    };
    for (const auto& c : cases) {
        FramePump pump;
        auto file = clipsFrom(kButtons);
        pump.stage->addChild(file->root());
        auto button = std::dynamic_pointer_cast<MovieClip>(file->root()->getChildByName(c.name));
        ASSERT_TRUE(button);
        // The icon is placed at 200.75 and remembers 200, so its layer position was already
        // applied when frame 1 ran.
        EXPECT_EQ(button->field("startX").toInt(), static_cast<int>(button->x())) << "fractions dropped";
        // The button is moved onto its remembered position, or the icon's poses would carry the
        // extra 0.75 until returnToStart dropped it.
        button->setX(std::trunc(button->x()));
        expectPose(*button, {1, 1, button->x(), 50}, std::string(c.name) + " at rest");
        pump.click(c.clickX, 60);
        for (size_t i = 0; i < c.poses.size(); ++i) {
            if (i > 0) pump.step();
            expectPose(*button, c.poses[i], std::string(c.name) + " pose " + std::to_string(i));
        }
        EXPECT_FALSE(button->isPlaying());
    }
}

TEST(MovieClip, ASecondClickRestartsThePressFromTheStartPosition) {
    FramePump pump;
    auto file = clipsFrom(kButtons);
    pump.stage->addChild(file->root());
    auto back = std::dynamic_pointer_cast<MovieClip>(file->root()->getChildByName("back"));
    pump.click(110, 60);
    pump.step();  // frame 3, at 110,60
    // In frame 3 the square is scaled to 28 and starts at 110,60, so 115,65 still hits it. The
    // expected 108 is the start plus 8; moving on from the present 110 would give 118.
    pump.click(115, 65);
    expectPose(*back, {2, 0.8, 108, 58}, "restarted");
    pump.step(3);
    expectPose(*back, {1, 1, 100, 50}, "at rest again");
    // Moving the button between presses moves its start with it.
    back->setX(150);
    back->gotoAndStop(1);  // already on frame 1: the start position stays as it was
    EXPECT_EQ(back->field("startX").toInt(), 100);
}

TEST(MovieClip, TheStartPositionDropsTheFractionOfAnyPosition) {
    struct Case {
        const char* x;
        double startX;  // the position without its fraction
    };
    // Dropping the fraction means cutting towards zero, so -3.5 gives -3 and not -4. The third
    // value does not fit a signed 32-bit integer and the last fits no built-in integer type, so
    // the start has to be kept as a floating-point number.
    const Case cases[] = {{"100.75", 100}, {"-3.5", -3}, {"4000000040.5", 4000000040.0}, {"-1e300", -1e300}};
    for (const auto& c : cases) {
        auto file = clipsFrom(std::string(R"(<clips root="Main"><symbol name="Main">)") +
                              R"(<layer kind="clip" symbol="B" name="b" x=")" + c.x + R"("/></symbol>)" +
                              R"(<symbol name="B" frames="2"><frame number="1"><rememberStart/><stop/></frame>)" +
                              R"(<frame number="2"><returnToStart/><stop/></frame></symbol></clips>)");
        auto b = std::dynamic_pointer_cast<MovieClip>(file->root()->getChildByName("b"));
        ASSERT_TRUE(b) << c.x;
        EXPECT_EQ(b->field("startX").toNumber(), c.startX) << c.x;
        // The clip is moved away first, so that frame 2 has something to undo and the remembered
        // value can be seen in x.
        b->setX(0);
        b->gotoAndStop(2);
        EXPECT_EQ(b->x(), c.startX) << c.x;
    }
}

TEST(MovieClip, FreshInstancesAreIndependentOfTheSharedOne) {
    FramePump pump;
    auto file = clipsFrom(kButtons);
    auto shared = file->root();
    EXPECT_EQ(file->root(), shared) << "the loaded instance is one object";
    auto sharedBack = std::dynamic_pointer_cast<MovieClip>(shared->getChildAt(0));
    // A new instance is built from the symbol and takes nothing from the clip it was asked of. It
    // has no parent and no layer placement, which is why its frame 1 remembers 0 where the shared
    // button remembers 100.
    auto fresh = sharedBack->newInstance();
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh, sharedBack);
    EXPECT_EQ(fresh->symbol(), sharedBack->symbol());
    EXPECT_EQ(fresh->parent(), nullptr);
    EXPECT_EQ(fresh->x(), 0) << "a new instance stands at its own origin";
    EXPECT_EQ(fresh->field("startX").toInt(), 0);
    fresh->gotoAndPlay(2);
    pump.step();
    EXPECT_EQ(fresh->currentFrame(), 3);
    EXPECT_EQ(sharedBack->currentFrame(), 1);
    EXPECT_EQ(sharedBack->scaleX(), 1);
    EXPECT_EQ(sharedBack->x(), 100);
    EXPECT_EQ(sharedBack->parent(), shared.get());
    auto whole = file->instantiate("Buttons");
    EXPECT_NE(whole, shared);
    EXPECT_NE(whole->getChildAt(0), shared->getChildAt(0));
    // An unknown symbol name gives null, so callers that take names from outside have to check the
    // result.
    EXPECT_EQ(file->instantiate("Nope"), nullptr);
}

TEST(MovieClip, ClicksOnArtBubbleThroughThePartsAndRepaintedPartsKeepPlaying) {
    FramePump pump;
    auto root = clipsFrom(R"(<clips root="Doll">
      <symbol name="Doll"><layer kind="clip" symbol="Part" name="part" x="10" y="10"/></symbol>
      <symbol name="Part" frames="2">
        <layer kind="shape" name="art"><rect width="20" height="20" color="#FFCC00"/><key frame="2" x="1"/></layer>
        <layer kind="clip" symbol="Inner" name="inner"/>
      </symbol>
      <symbol name="Inner"><layer kind="shape"><rect width="5" height="5"/></layer></symbol>
    </clips>)")->root();
    pump.stage->addChild(root);
    std::vector<std::string> seen;
    // Raw pointers are enough, as the root owns both objects for the whole test. The names are
    // read when a click arrives, so the name given to the root below is the one recorded.
    for (auto* o : std::initializer_list<DisplayObject*>{root.get(), root->getChildAt(0).get()})
        o->addEventListener(MouseEvent::CLICK, [&seen, o](Event& e) {
            seen.push_back(o->name() + "<-" + static_cast<DisplayObject*>(e.target())->name());
        });
    root->setName("doll");
    // The inner square covers 10..15 on the stage and the art 10..30, so 12,12 hits "inner" and
    // 25,25 only the art. A shape is no click target itself, so the second click is aimed at the
    // part holding it. Both then rise from the part to the doll.
    pump.click(12, 12);
    pump.click(25, 25);
    EXPECT_EQ(seen, (std::vector<std::string>{"part<-inner", "doll<-inner", "part<-part", "doll<-part"}));

    // Painting a part flat: its artwork goes for good, and its timeline plays on without it.
    auto part = std::dynamic_pointer_cast<MovieClip>(root->getChildAt(0));
    part->removeChildren();
    part->graphics().clear();
    part->graphics().beginFill(0x00FF00);
    part->graphics().drawRect(0, 0, 8, 8);
    part->graphics().endFill();
    part->play();
    // From frame 1 the three steps lead to 2, 1 and 2. Frame 2 has a key for the art that was
    // removed, and the timeline has to pass it without failing or bringing the child back.
    pump.step(3);
    EXPECT_EQ(part->numChildren(), 0);
    EXPECT_EQ(part->currentFrame(), 2);
}

// Two boxes the player clicks: "yes" leads through frame 2, which moves the clip and goes on
// to 3; "no" leads to frame 4, which has no actions, until frame 3 wires it back to frame 1.
const char* kChoice = R"(<clips root="Choice">
  <symbol name="Choice" frames="4">
    <layer kind="clip" symbol="Box" name="yes"/>
    <layer kind="clip" symbol="Box" name="no" x="100"/>
    <frame number="1"><stop/><gotoOnChildClick child="yes" frame="2"/><gotoOnChildClick child="ghost" frame="2"/>
      <gotoOnChildClick child="no" frame="4"/></frame>
    <frame number="2"><moveBy x="10" y="0"/><gotoAndStop frame="3"/></frame>
    <frame number="3"><gotoOnChildClick child="no" frame="1"/></frame>
  </symbol>
  <symbol name="Box"><layer kind="shape"><rect width="40" height="40" color="#3366FF"/></layer></symbol>
</clips>)";

TEST(MovieClip, GotoOnChildClickSendsTheClipToItsFrameStoppedWithOneHandlerPerChild) {
    // The capture has to be there before the clip is made, because the missing child is reported
    // when frame 1 runs during instantiate(). The wiring of "no" comes after the failed one in
    // that frame and still has to take effect.
    TraceCapture capture;
    auto file = testing::clipsFrom(kChoice);
    ASSERT_TRUE(file);
    testing::FramePump pump;
    auto clip = file->instantiate("Choice");
    pump.stage->addChild(clip);
    EXPECT_TRUE(capture.contains("no child \"ghost\"")) << "a missing child is skipped";

    struct Step {
        const char* what;
        double clickX;  // 0: the clip is sent to frame 1 by code instead
        int frame;      // where the clip is, stopped, a few display frames later
        double x;
    };
    // Each pass through frame 2 moves the clip by 10, so x counts how often that frame was
    // entered. Frame 1 wires "yes" anew on every visit; if handlers piled up, one click would
    // enter frame 2 more than once and x would grow too far. For "no" the latest wiring wins, so
    // from frame 3 it leads to 1 and no longer to 4. As the clip drifts, "no" starts at 100, 110
    // and then 120, which keeps it under a click at 120.
    const Step steps[] = {
        {"no, from the question", 120, 4, 0},
        {"back to the question by code, wiring it again", 0, 1, 0},
        {"yes", 20, 3, 10},
        {"no, rewired by frame 3", 120, 1, 10},
        {"yes again, after frame 1 ran three times", 20, 3, 20},
        {"no leads back to the question", 120, 1, 20},
    };
    for (const Step& s : steps) {
        if (s.clickX > 0) pump.click(s.clickX, 10);
        else clip->gotoAndStop(1);
        // Several frames are stepped after each move so that a clip left playing by mistake would
        // have wandered off before it is checked.
        pump.step(3);
        EXPECT_EQ(clip->currentFrame(), s.frame) << s.what;
        EXPECT_FALSE(clip->isPlaying()) << s.what;
        EXPECT_DOUBLE_EQ(clip->x(), s.x) << s.what << ": frame 2 entered once per click";
    }
}

}  // namespace
}  // namespace rt

