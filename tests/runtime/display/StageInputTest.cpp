/*
 * Drives a stage with window-space pointer, key, text and focus input and checks which object is
 * hit and which events follow. The fixture puts a full-size backdrop at the bottom, so a miss on
 * the tested objects shows up as a hit on the backdrop, and a point outside it falls to the stage.
 * Tests either ask for the target after a pointer move or collect event lines in a log and compare
 * the whole sequence, so order and absence are checked too. Several tests let handlers tear down
 * the tree during dispatch to pin down who keeps objects alive.
 */
#include "runtime/display/Stage.h"

#include <gtest/gtest.h>

#include "runtime/display/Bitmap.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Sprite.h"
#include "tests/runtime/display/DisplayTestSupport.h"

namespace rt {
namespace {

using testing::box;
using testing::Box;
using testing::Patch;
using testing::Tile;

// A null dispatcher is fine here: the cast yields null and the name becomes "?".
std::string nameOf(EventDispatcher* d) {
    auto* o = dynamic_cast<DisplayObject*>(d);
    return o ? o->name() : "?";
}

// A 1024 x 600 stage shown in a window of the same size, with a full-size backdrop.
struct StageInput : ::testing::Test {
    std::shared_ptr<Stage> stage = std::make_shared<Stage>();
    std::shared_ptr<Box> back = box("back", {0, 0, 1024, 600});
    std::vector<std::string> log;

    // Window and content have the same size, so window and stage coordinates are equal until a
    // test resizes the window. The backdrop goes in first and therefore lies below whatever a test
    // adds.
    void SetUp() override {
        stage->setContentSize(1024, 600);
        stage->setWindowSize(1024, 600);
        stage->addChild(back);
    }
    // This really moves the pointer, so it can also send over and out events. The result is used
    // without a null check: where no child is hit, the stage itself is the object under the
    // pointer.
    std::string targetAt(double wx, double wy) {
        stage->pointerMove(wx, wy);
        return stage->objectUnderPointer()->name();
    }
    // Logs "<type> <target>" for bubbling pointer events, as seen from the stage.
    void logAtStage(std::initializer_list<const char*> types) {
        // The listener sits on the stage and names the target, so it sees events that bubble up
        // that far. Tests for events sent to single objects use logAt instead.
        for (const char* t : types)
            stage->addEventListener(t, [this](Event& e) { log.push_back(e.type() + " " + nameOf(e.target())); });
    }
    // Logs "<type> <object>" for events sent to the object itself.
    void logAt(DisplayObject& o, std::initializer_list<const char*> types) {
        for (const char* t : types)
            o.addEventListener(t, [this](Event& e) {
                // Without the phase check a parent would also log the mouse events bubbling up
                // from its children.
                if (e.eventPhase() == EventPhase::AtTarget) log.push_back(e.type() + " " + nameOf(e.currentTarget()));
            });
    }
};

TEST_F(StageInput, HitsGoThroughNestedTransformsAndTheWindowScale) {
    // panel: scaled 2 and turned a quarter at (200, 100); the button's 20 x 10 box sits at
    // (10, 0) in it, which puts it at stage x 180..200, y 120..160.
    auto panel = box("panel", {}, 200, 100);
    panel->setScaleX(2);
    panel->setScaleY(2);
    panel->setRotation(90);
    // The button's corner (20, 10) is (30, 10) in the panel, scaled (60, 20), turned (-20, 60),
    // and so (180, 160) on the stage.
    panel->addChild(box("button", {0, 0, 20, 10}, 10, 0));
    stage->addChild(panel);
    stage->setWindowSize(2048, 1200);  // showAll doubles everything

    // The hits lie just inside the button's edges and the misses just outside. The last two points
    // are beyond the 1024-wide backdrop, where the stage is left as the target.
    const struct {
        double stageX, stageY;
        const char* target;
    } cases[] = {
        {190, 140, "button"}, {181, 121, "button"}, {199, 159, "button"},
        {201, 140, "back"},   {190, 119, "back"},   {190, 161, "back"},
        {-5, 10, "stage"},    {1030, 10, "stage"},
    };
    // The cases are in stage units while targetAt takes window units, hence the factor 2.
    for (const auto& c : cases) EXPECT_EQ(targetAt(c.stageX * 2, c.stageY * 2), c.target) << c.stageX << "," << c.stageY;
}

TEST_F(StageInput, PicturesAreHitWhereTheirPixelsAreNotTransparent) {
    // Three pixels in a row: opaque, fully transparent, and barely visible with alpha 1.
    auto data = BitmapData::create(3, 1, true, 0x00000000);
    data->setPixel32(0, 0, 0xFF102030);
    data->setPixel32(2, 0, 0x01FFFFFF);
    auto holder = box("holder");
    auto picture = std::make_shared<Bitmap>(data);
    // Each pixel now covers 10 x 10 stage units, so x 5, 15 and 25 test pixels 0, 1 and 2, and x
    // 31 lies past the right edge at 30.
    picture->setScaleX(10);
    picture->setScaleY(10);
    holder->addChild(picture);
    stage->addChild(holder);
    // Pictures are not interactive: their container takes the hit.
    EXPECT_EQ(targetAt(5, 5), "holder");
    EXPECT_EQ(targetAt(15, 5), "back");  // alpha 0
    EXPECT_EQ(targetAt(25, 5), "holder");  // alpha 1 still counts
    EXPECT_EQ(targetAt(31, 5), "back");
    // Without pixel data the picture has no area, and the holder has none of its own, so the
    // pointer reaches the backdrop.
    picture->setBitmapData(nullptr);
    EXPECT_EQ(targetAt(5, 5), "back");
}

TEST_F(StageInput, DrawingsAreHitOnTheirFilledAreaOnly) {
    auto badge = std::make_shared<Sprite>();
    badge->setName("badge");
    badge->graphics().beginFill(0xFF0000);
    // The circle fills a bounding box from 0 to 100, but its corners stay empty: (3, 3) is about
    // 66 units from the centre, outside the radius of 50.
    badge->graphics().drawCircle(50, 50, 50);
    badge->graphics().endFill();
    auto ring = std::make_shared<Shape>();  // a shape inside counts for the sprite
    ring->graphics().beginFill(0x00FF00);
    ring->graphics().drawRect(200, 0, 10, 10);
    badge->addChild(ring);
    stage->addChild(badge);
    EXPECT_EQ(targetAt(50, 50), "badge");
    EXPECT_EQ(targetAt(3, 3), "back");  // inside the bounds, outside the circle
    EXPECT_EQ(targetAt(205, 5), "badge");
    EXPECT_EQ(targetAt(215, 5), "back");
}

TEST_F(StageInput, MouseEnabledAndMouseChildrenDecideTheTarget) {
    // Each case changes the flags of a freshly built scene and names the target expected at three
    // points: over the label, over the icon, and over the bare part of the group.
    struct Case {
        const char* what;
        std::function<void(Box& outer, Box& group, Tile& label, Patch& icon)> setup;
        const char* onLabel;
        const char* onIcon;
        const char* onGroup;
    };
    // The icon is never a target itself; a hit on it counts for the group. When the group takes no
    // mouse input, that hit goes on to the backdrop behind and not up to the outer container.
    const Case cases[] = {
        {"defaults", [](Box&, Box&, Tile&, Patch&) {}, "label", "group", "group"},
        {"label off counts for its group", [](Box&, Box&, Tile& l, Patch&) { l.setMouseEnabled(false); },
         "group", "group", "group"},
        {"hidden label", [](Box&, Box&, Tile& l, Patch&) { l.setVisible(false); }, "group", "group", "group"},
        {"group keeps its children's hits", [](Box&, Box& g, Tile&, Patch&) { g.setMouseChildren(false); }, "group",
         "group", "group"},
        {"group off: transparent itself, its children still take the pointer",
         [](Box&, Box& g, Tile&, Patch&) { g.setMouseEnabled(false); }, "label", "back", "back"},
        {"label off over a group with no area of its own",
         [](Box&, Box& g, Tile& l, Patch&) {
             // With no area left, the group can be hit only through its children. The disabled
             // label still passes its hit up to the group, while the bare spot falls through to
             // the backdrop.
             g.rect = {};
             l.setMouseEnabled(false);
         },
         "group", "group", "back"},
        {"group and its children off", [](Box&, Box& g, Tile&, Patch&) {
             g.setMouseEnabled(false);
             g.setMouseChildren(false);
         },
         "back", "back", "back"},
        {"the outermost container without mouse children wins",
         [](Box& o, Box& g, Tile&, Patch&) {
             // outer has no area either, but it claims the hits found among its descendants. It
             // wins over the group because its flag is met first on the way down.
             o.setMouseChildren(false);
             g.setMouseChildren(false);
         },
         "outer", "outer", "outer"},
    };
    for (const auto& c : cases) {
        // Index 0 is the backdrop, which stays; the scene of the previous case goes.
        stage->removeChildren(1);
        auto outer = box("outer");
        auto group = box("group", {0, 0, 100, 100}, 100, 100);
        auto label = std::make_shared<Tile>("label", Rectangle{0, 0, 20, 20});
        label->setX(10);
        label->setY(10);
        auto icon = std::make_shared<Patch>("icon", Rectangle{0, 0, 20, 20});
        icon->setX(50);
        icon->setY(50);
        group->addChild(label);
        group->addChild(icon);
        outer->addChild(group);
        stage->addChild(outer);
        // The scene is complete by now. On the stage the label covers 110..130, the icon 150..170
        // and the group 100..200 both ways, so the three points below each meet one of them.
        c.setup(*outer, *group, *label, *icon);
        EXPECT_EQ(targetAt(115, 115), c.onLabel) << c.what;
        EXPECT_EQ(targetAt(155, 155), c.onIcon) << c.what;
        EXPECT_EQ(targetAt(185, 185), c.onGroup) << c.what;
    }
}

TEST_F(StageInput, ClickNeedsDownAndUpOnTheSameObject) {
    stage->addChild(box("a", {0, 0, 50, 50}));
    stage->addChild(box("b", {100, 0, 50, 50}));
    logAtStage({MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_UP, MouseEvent::CLICK});

    // Press and release are at different points of the same box; what counts for a click is the
    // object, not the position.
    stage->pointerDown(10, 10);
    stage->pointerUp(20, 20);
    EXPECT_EQ(log, (std::vector<std::string>{"mouseDown a", "mouseUp a", "click a"}));
    log.clear();

    stage->pointerDown(10, 10);
    stage->pointerUp(110, 10);
    EXPECT_EQ(log, (std::vector<std::string>{"mouseDown a", "mouseUp b"}));
    log.clear();

    // Leaving and coming back before the release still clicks.
    stage->pointerDown(110, 10);
    // The pointer is over the backdrop here. That does not cancel the press, since the click is
    // decided from the objects under the press and the release.
    stage->pointerMove(500, 500);
    stage->pointerUp(120, 10);
    EXPECT_EQ(log, (std::vector<std::string>{"mouseDown b", "mouseUp b", "click b"}));
    log.clear();

    // A release without a press does not click either.
    stage->pointerUp(10, 10);
    EXPECT_EQ(log, (std::vector<std::string>{"mouseUp a"}));
}

TEST_F(StageInput, OverAndOutFollowTheObjectUnderThePointer) {
    auto group = box("group", {0, 0, 100, 100}, 100, 100);
    auto label = box("label", {0, 0, 20, 20}, 10, 10);
    group->addChild(label);
    stage->addChild(group);
    // The pointer is placed on the backdrop before the listeners are added, so the events of this
    // first move stay out of the log.
    stage->pointerMove(5, 5);
    for (DisplayObject* o : {static_cast<DisplayObject*>(back.get()), static_cast<DisplayObject*>(group.get()),
                             static_cast<DisplayObject*>(label.get())})
        logAt(*o, {MouseEvent::MOUSE_OVER, MouseEvent::MOUSE_OUT, MouseEvent::ROLL_OVER, MouseEvent::ROLL_OUT});
    std::shared_ptr<EventDispatcher> related;
    label->addEventListener(MouseEvent::MOUSE_OVER, [&](Event& e) { related = e.as<MouseEvent>()->relatedObject; });

    stage->pointerMove(115, 115);  // back -> label
    // The old object is told first. The roll events then go from the outermost newly entered
    // object inwards, so the group hears of it before its label does.
    EXPECT_EQ(log, (std::vector<std::string>{"mouseOut back", "rollOut back", "rollOver group", "rollOver label",
                                             "mouseOver label"}));
    EXPECT_EQ(related, back);
    log.clear();
    stage->pointerMove(116, 116);  // same object: nothing
    EXPECT_TRUE(log.empty());
    stage->pointerMove(150, 150);  // label -> its parent
    // The group gets mouseOver but no rollOver: the pointer was inside its subtree all along, so
    // for roll events it was never left.
    EXPECT_EQ(log, (std::vector<std::string>{"mouseOut label", "rollOut label", "mouseOver group"}));
    log.clear();
    stage->pointerMove(5, 5);  // group -> back
    EXPECT_EQ(log, (std::vector<std::string>{"mouseOut group", "rollOut group", "rollOver back", "mouseOver back"}));
}

TEST_F(StageInput, LocalCoordinatesFollowEachListener) {
    auto group = box("group", {0, 0, 100, 100}, 100, 100);
    group->setScaleX(2);
    group->setScaleY(2);
    auto label = box("label", {0, 0, 20, 20}, 10, 10);
    group->addChild(label);
    stage->addChild(group);
    stage->setWindowSize(2048, 1200);
    std::vector<std::string> seen;
    // The casts give the list one element type, as the three pointers are of different classes.
    for (DisplayObject* o : {static_cast<DisplayObject*>(stage.get()), static_cast<DisplayObject*>(group.get()),
                             static_cast<DisplayObject*>(label.get())})
        o->addEventListener(MouseEvent::MOUSE_DOWN, [&seen](Event& e) {
            auto* m = e.as<MouseEvent>();
            // The local coordinates are read inside each listener because they are relative to its
            // current target: stage 130 is (130 - 100) / 2 = 15 in the group and 15 - 10 = 5 in
            // the label.
            seen.push_back(nameOf(e.currentTarget()) + " " + std::to_string(int(m->localX)) + "," +
                           std::to_string(int(m->localY)) + " stage " + std::to_string(int(m->stageX)) + "," +
                           std::to_string(int(m->stageY)));
        });
    stage->pointerDown(260, 260);  // stage (130, 130)
    EXPECT_EQ(seen, (std::vector<std::string>{"label 5,5 stage 130,130", "group 15,15 stage 130,130",
                                              "stage 130,130 stage 130,130"}));
    // After the dispatch the same numbers can be read from the objects, worked out from the
    // pointer position the stage remembers.
    EXPECT_DOUBLE_EQ(label->mouseX(), 5);
    EXPECT_DOUBLE_EQ(group->mouseY(), 15);
}

TEST_F(StageInput, FocusMovesWithEvents) {
    auto a = box("a"), b = box("b");
    stage->addChild(a);
    stage->addChild(b);
    std::vector<std::string> seen;
    for (auto* o : {a.get(), b.get()})
        for (const char* t : {FocusEvent::FOCUS_IN, FocusEvent::FOCUS_OUT})
            o->addEventListener(t, [&seen](Event& e) {
                // The related object is the other side of the change: the one gaining focus for
                // focusOut, the one losing it for focusIn, and null if there is none.
                auto related = e.as<FocusEvent>()->relatedObject;
                seen.push_back(e.type() + " " + nameOf(e.target()) + " from/to " + (related ? nameOf(related.get()) : "-"));
            });

    stage->setFocus(a);
    stage->setFocus(b);
    // Setting the focus to the object that already has it sends nothing.
    stage->setFocus(b);
    stage->setFocus(nullptr);
    EXPECT_EQ(seen, (std::vector<std::string>{"focusIn a from/to -", "focusOut a from/to b", "focusIn b from/to a",
                                              "focusOut b from/to -"}));
    auto loose = box("loose");
    stage->setFocus(loose);  // not on the stage: refused
    EXPECT_EQ(stage->focus(), nullptr);
    stage->setFocus(a);
    stage->removeChild(a.get());
    EXPECT_EQ(stage->focus(), nullptr);  // leaving the stage loses the focus
}

TEST_F(StageInput, KeysGoToTheFocusAndBubbleToTheStage) {
    auto field = box("field");
    stage->addChild(field);
    std::vector<std::string> seen;
    stage->addEventListener(KeyboardEvent::KEY_DOWN, [&seen](Event& e) {
        auto* k = e.as<KeyboardEvent>();
        seen.push_back(nameOf(e.target()) + " " + std::to_string(k->keyCode) + (k->ctrlKey ? " ctrl" : "") +
                       (k->shiftKey ? " shift" : "") + (k->altKey ? " alt" : ""));
    });
    stage->addEventListener(TextEvent::TEXT_INPUT, [&seen](Event& e) {
        seen.push_back(nameOf(e.target()) + " text " + e.as<TextEvent>()->text);
    });

    // With no focus set, the stage itself is the target of the key. The result is true because no
    // listener prevented the default action.
    EXPECT_TRUE(stage->keyDown(KeyboardEvent::BACK, 0));
    stage->setFocus(field);
    // The three flags are ctrl, shift and alt, in that order.
    stage->keyDown(65, 'a', true, false, true);
    // The two bytes are one UTF-8 character, which has to arrive unsplit and unchanged.
    stage->textInput("\xc3\xa9");
    EXPECT_EQ(seen, (std::vector<std::string>{"stage 16777238", "field 65 ctrl alt", "field text \xc3\xa9"}));

    // A listener that prevents the default action tells the backend so.
    field->addEventListener(KeyboardEvent::KEY_DOWN, [](Event& e) { e.preventDefault(); });
    EXPECT_FALSE(stage->keyDown(KeyboardEvent::BACK, 0));
    // The preventing listener was added for key down alone, so key up still reports true.
    EXPECT_TRUE(stage->keyUp(KeyboardEvent::BACK, 0));
}

TEST_F(StageInput, HandlersMayRemoveThePressedObjectMidDispatch) {
    auto button = box("button", {0, 0, 50, 50});
    stage->addChild(button);
    logAtStage({MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_UP, MouseEvent::CLICK, MouseEvent::MOUSE_OUT});
    // The button takes itself off the stage on the press, and nothing else holds it.
    button->addEventListener(MouseEvent::MOUSE_DOWN, [this](Event& e) {
        // The raw pointer is enough here because the dispatch must keep its target alive until it
        // ends.
        stage->removeChild(static_cast<DisplayObject*>(e.currentTarget()));
    });
    std::weak_ptr<DisplayObject> gone = button;
    // From here on the stage's child list is the sole owner, so the handler's removal takes away
    // the last reference outside the dispatch.
    button.reset();
    stage->pointerDown(10, 10);
    // The stage may not keep the pressed object alive after the dispatch; it has to cope with the
    // object being gone at the next move and release.
    EXPECT_TRUE(gone.expired());
    // mouseOut is logged too, and none is expected: the object it would go to no longer exists.
    stage->pointerMove(12, 12);
    stage->pointerUp(12, 12);
    // The press still bubbled to the stage; the release lands on the backdrop and is no click.
    EXPECT_EQ(log, (std::vector<std::string>{"mouseDown button", "mouseUp back"}));
}

TEST_F(StageInput, ClickHandlerMayDropTheWholeScene) {
    auto scene = box("scene");
    auto button = box("button", {0, 0, 50, 50});
    scene->addChild(button);
    stage->addChild(scene);
    int sceneClicks = 0;
    // This empties the stage while the click is still on its way up, so the scene's own listener
    // runs on an object that has already been removed.
    button->addEventListener(MouseEvent::CLICK, [this](Event&) { stage->removeChildren(); });
    scene->addEventListener(MouseEvent::CLICK, [&](Event&) { ++sceneClicks; });
    std::weak_ptr<DisplayObject> gone = scene;
    scene.reset();
    button.reset();
    // The fixture's reference to the backdrop is dropped as well, so nothing in the test holds any
    // part of the old tree strongly.
    back.reset();
    stage->pointerDown(10, 10);
    stage->pointerUp(10, 10);
    EXPECT_EQ(sceneClicks, 1);  // the bubble finished on the path it started with
    EXPECT_TRUE(gone.expired());
    EXPECT_EQ(targetAt(10, 10), "stage");
}

TEST_F(StageInput, HandCursorOverButtonSprites) {
    auto button = std::make_shared<Sprite>();
    button->setName("button");
    // The pointer is over the face, not the sprite itself, so the cursor has to be decided by
    // looking up through the parents.
    auto face = box("face", {0, 0, 50, 50});
    button->addChild(face);
    stage->addChild(button);
    stage->pointerMove(10, 10);
    EXPECT_FALSE(stage->wantsHandCursor());
    // No pointer move follows the two flag changes, so the answer must come from the current flags
    // and not from a value stored at the last move. Both flags are needed, and the second starts
    // out on.
    button->setButtonMode(true);
    EXPECT_TRUE(stage->wantsHandCursor());
    button->setUseHandCursor(false);
    EXPECT_FALSE(stage->wantsHandCursor());
}

}  // namespace
}  // namespace rt
