// Commands, click bindings and the console's drawn buttons.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "qvgamewrapper/ui/ButtonLayout.h"
#include "qvgamewrapper/ui/InlineCommand.h"
#include "qvgamewrapper/ui/SimpleButton.h"
#include "qvgamewrapper/ui/StageButtonAdapter.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/graphics/BitmapData.h"
#include "runtime/render/Renderer.h"
#include "runtime/text/TextField.h"

namespace qvgamewrapper::ui {
namespace {

// A square of drawn area at (x, y), 50 wide, so it takes clicks.
std::shared_ptr<rt::Sprite> square(double x, double y) {
    auto s = std::make_shared<rt::Sprite>();
    s->graphics().beginFill(0x808080);
    // The outline starts at the local origin, so only setX and setY place the square: square(10,
    // 10) covers 10 to 60 both ways, and a click at (20, 20) lands inside.
    s->graphics().drawRect(0, 0, 50, 50);
    s->graphics().endFill();
    s->setX(x);
    s->setY(y);
    return s;
}

// Commands and plain listeners write to the same log, so one comparison shows who ran, in what
// order, and that nobody else did. The callbacks hold a pointer to the fixture and must not run
// after it is gone.
struct CommandLayer : ::testing::Test {
    std::shared_ptr<rt::Stage> stage = std::make_shared<rt::Stage>();
    std::vector<std::string> log;

    void SetUp() override { stage->setWindowSize(1024, 600); }
    // Goes through the stage's pointer input instead of dispatching CLICK directly, so the target
    // is found by position, as for a real pointer.
    void click(double x, double y) {
        stage->pointerMove(x, y);
        stage->pointerDown(x, y);
        stage->pointerUp(x, y);
    }
    std::shared_ptr<ICommand> command(const std::string& name) {
        return std::make_shared<InlineCommand>(name, [this, name](const rt::ValueList&) { log.push_back(name); });
    }
    void listen(rt::EventDispatcher& on, const std::string& name) {
        on.addEventListener(rt::MouseEvent::CLICK, [this, name](rt::Event&) { log.push_back(name); });
    }
};

// The first binding owns the button. A later bind still returns an adapter, never null here, but
// one that is unbound and holds neither button nor command.
TEST_F(CommandLayer, AnAdapterRunsItsCommandAndStopsTheClickThere) {
    auto parent = std::make_shared<rt::Sprite>();
    auto button = square(10, 10);
    parent->addChild(button);
    stage->addChild(parent);
    listen(*parent, "parent heard");
    listen(*stage, "stage heard");

    // Must come before the listener added to the button below, because bind refuses an object that
    // already has a click listener. The listeners on the parent and the stage do not count against
    // it.
    auto first = StageButtonAdapter::bind(button, command("first"));
    // A second adapter and a second listener added after the binding hear nothing.
    auto second = StageButtonAdapter::bind(button, command("second"));
    listen(*button, "second listener");
    EXPECT_TRUE(first->bound());
    EXPECT_FALSE(second->bound());
    EXPECT_FALSE(second->button());
    EXPECT_FALSE(second->cmd());
    first.reset();
    second.reset();  // callers keep no reference: the listener keeps the binding alive

    click(20, 20);
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    // The second click shows that the binding lasts beyond its first run.
    click(20, 20);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "first"}));
}

TEST_F(CommandLayer, AnObjectWithItsOwnClickListenerIsNotBound) {
    auto button = square(10, 10);
    stage->addChild(button);
    listen(*button, "own handler");
    auto adapter = StageButtonAdapter::bind(button, command("command"));
    EXPECT_FALSE(adapter->bound());
    adapter->dispose();  // nothing to dispose
    // Disposing an unbound adapter must leave the object where it was. The assertion is fatal
    // because the click below needs the button still on the stage.
    ASSERT_EQ(button->parent(), stage.get());
    click(20, 20);
    EXPECT_EQ(log, (std::vector<std::string>{"own handler"}));
}

// Removing the listener matters beyond silence: bind turns away objects that have a click
// listener, so binding again at the end works only if dispose took its own away.
TEST_F(CommandLayer, DisposingAnAdapterUnbindsAndRemovesTheObject) {
    auto button = square(10, 10);
    stage->addChild(button);
    auto adapter = StageButtonAdapter::bind(button, command("command"));
    adapter->dispose();
    EXPECT_FALSE(adapter->bound());
    EXPECT_FALSE(adapter->button());
    EXPECT_EQ(button->parent(), nullptr);
    EXPECT_FALSE(button->hasEventListener(rt::MouseEvent::CLICK));
    // Free to bind again.
    EXPECT_TRUE(StageButtonAdapter::bind(button, command("again"))->bound());
}

// Arguments are fixed at construction and survive each run: {"a", "b"} must give {{"a", "b"},
// {"a", "b"}} after two executions. The case without arguments expects two empty lists, which
// still proves that the callback ran twice.
TEST_F(CommandLayer, InlineCommandPassesItsArgumentsInOrderEveryTime) {
    struct Case {
        rt::ValueList args;
        std::vector<std::string> received;
    } cases[] = {{{rt::Value("3")}, {"3"}}, {{}, {}}, {{rt::Value("a"), rt::Value("b")}, {"a", "b"}}};
    for (const Case& c : cases) {
        std::vector<std::vector<std::string>> calls;
        InlineCommand cmd("label", [&](const rt::ValueList& args) {
            std::vector<std::string> texts;
            for (const rt::Value& v : args) texts.push_back(v.toText());
            calls.push_back(texts);
        }, c.args);
        EXPECT_EQ(cmd.getLabel(), "label");
        cmd.execute();
        cmd.execute();
        EXPECT_EQ(calls, (std::vector<std::vector<std::string>>{c.received, c.received}));
    }
}

// Each x is the previous button's right edge plus the padding: 0 + 4 = 4, then 4 + 100 + 4 = 108,
// then 108 + 50 + 4 = 162. The row's y is 20 + 4 = 24. The last button ends at 662, far past the
// rectangle's 300, and stays in the row.
TEST_F(CommandLayer, ButtonLayoutPutsOneRowWithPaddingBeforeEveryButton) {
    ButtonLayout layout(rt::Rectangle{0, 20, 300, 40}, 4);
    auto a = SimpleButton::create(command("a"));
    auto b = SimpleButton::create(command("b"));
    auto c = SimpleButton::create(command("c"));
    // Explicit widths keep the expected positions independent of how wide the labels' text is.
    a->setWidth(100);
    b->setWidth(50);
    c->setWidth(500);  // wider than the rectangle: no wrapping
    // The return value is the number of buttons held so far, not an index.
    EXPECT_EQ(layout.addButton(a), 1);
    EXPECT_EQ(layout.addButton(b), 2);
    EXPECT_EQ(layout.addButton(c), 3);
    auto parent = std::make_shared<rt::Sprite>();
    layout.attach(parent);
    layout.layout();
    EXPECT_EQ(layout.parent(), parent);
    ASSERT_EQ(parent->numChildren(), 3);
    EXPECT_EQ(parent->getChildAt(0), a);
    EXPECT_EQ(parent->getChildAt(2), c);
    EXPECT_NEAR(a->x(), 4, 1e-9);
    EXPECT_NEAR(a->y(), 24, 1e-9);
    EXPECT_NEAR(b->x(), 108, 1e-9);
    EXPECT_NEAR(b->y(), 24, 1e-9);
    EXPECT_NEAR(c->x(), 162, 1e-9);
}

// The colour of a five-stop gradient at a ratio, mixed channel by channel between the stops.
uint32_t gradientAt(double ratio) {
    const double ratios[] = {0, 15, 130, 135, 255};
    const uint32_t colors[] = {0x3DA745, 0xC6E8C4, 0xB4E1B3, 0x40913C, 0x276128};
    // Ratios outside 0 to 255 are possible when the face is taller than wide, since the gradient
    // then spans only its middle part. They take the nearest end colour.
    if (ratio <= 0) return colors[0];
    for (int i = 1; i < 5; ++i) {
        // Finds the first stop at or above the ratio. The stops strictly increase, so the division
        // below never has a zero divisor.
        if (ratio > ratios[i]) continue;
        // For ratio 7.5 the segment is 0 to 15 and t is 0.5, so red goes from 0x3D (61) towards
        // 0xC6 (198) and 129.5 rounds to 130.
        double t = (ratio - ratios[i - 1]) / (ratios[i] - ratios[i - 1]);
        uint32_t out = 0;
        for (int shift : {16, 8, 0}) {
            double a = (colors[i - 1] >> shift) & 0xFF, b = (colors[i] >> shift) & 0xFF;
            out |= static_cast<uint32_t>(std::lround(a + (b - a) * t)) << shift;
        }
        return out;
    }
    return colors[4];
}

// Largest difference in any one colour channel. The alpha bits are ignored, so a 32-bit pixel can
// be compared with a plain colour: 0xFF102030 against 0x112233 gives 3.
int channelDistance(uint32_t a, uint32_t b) {
    int d = 0;
    for (int shift : {16, 8, 0}) d = std::max(d, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return d;
}

// Every expected size and position derives from the label's measured width and height, so no font
// metrics are written into the test.
TEST_F(CommandLayer, SimpleButtonDrawsItsFaceAndLabels) {
    auto button = SimpleButton::create(command("W"));
    const rt::TextField& label = *button->label();
    const double w = label.width(), h = label.height();
    ASSERT_GT(w, 10);
    ASSERT_GT(h, 10);

    // Labels: the command's text in white 20 point Arial over a dark shadow 2 pixels left and down.
    ASSERT_EQ(button->numChildren(), 2);
    EXPECT_EQ(button->getChildAt(0), button->shadow());
    EXPECT_EQ(button->getChildAt(1), button->label());
    for (const auto& field : {button->shadow(), button->label()}) {
        EXPECT_EQ(field->text(), "W");
        EXPECT_EQ(field->defaultTextFormat().font, "Arial");
        EXPECT_EQ(field->defaultTextFormat().size, 20);
        EXPECT_FALSE(field->selectable());
        EXPECT_FALSE(field->mouseEnabled());
    }
    EXPECT_EQ(label.defaultTextFormat().color, 0xFFFFFFu);
    EXPECT_EQ(button->shadow()->defaultTextFormat().color, 0x2D2D2Du);
    // A tenth of the label's size on either side centres it in the face: 0.1 + 1 + 0.1 = 1.2 times
    // the label.
    EXPECT_DOUBLE_EQ(label.x(), 0.1 * w);
    EXPECT_DOUBLE_EQ(label.y(), 0.1 * h);
    EXPECT_DOUBLE_EQ(button->shadow()->x(), 0.1 * w - 2);
    EXPECT_DOUBLE_EQ(button->shadow()->y(), 0.1 * h + 2);
    EXPECT_TRUE(button->buttonMode());
    EXPECT_FALSE(button->mouseChildren());

    // The face: 1.2 w by 1.2 h, its 2-pixel outline reaching one pixel beyond.
    const double faceW = 1.2 * w, faceH = 1.2 * h;
    rt::Rectangle bounds = button->graphics().bounds();
    EXPECT_NEAR(bounds.x, -1, 0.01);
    EXPECT_NEAR(bounds.y, -1, 0.01);
    EXPECT_NEAR(bounds.width, faceW + 2, 0.01);
    EXPECT_NEAR(bounds.height, faceH + 2, 0.01);

    // The gradient runs down the face's middle column: its box is the face's size turned a
    // quarter turn about the face's centre, so it spans faceW vertically around faceH / 2.
    auto picture = rt::BitmapData::create(int(std::ceil(faceW)) + 4, int(std::ceil(faceH)) + 4, true, 0);
    // Renders only the button's own drawing, so the label text does not cover the sampled column.
    // The shift by 2 leaves room for the outline, and every picture coordinate below is a face
    // coordinate plus 2.
    button->graphics().render(*picture, rt::Matrix::translation(2, 2));
    const int column = int(faceW / 2) + 2;
    int checked = 0;
    // Starts and stops a few rows inside the face, so the outline is not sampled as gradient.
    for (int row = 4; row < int(faceH) - 2; ++row) {
        double y = row - 2 + 0.5;
        // The half pixel above samples the row's centre. With a face 40 by 30, row 12 gives y =
        // 10.5 and 255 * (-4.5 / 40 + 0.5), about 98.8.
        double ratio = 255 * ((y - faceH / 2) / faceW + 0.5);
        if (std::abs(ratio - 132.5) < 6) continue;  // the sharp step from light to dark
        uint32_t pixel = picture->getPixel32(column, row);
        EXPECT_EQ(pixel >> 24, 0xFFu) << "row " << row;
        EXPECT_LE(channelDistance(pixel, gradientAt(ratio)), 6)
            << "row " << row << " ratio " << ratio << std::hex << " got " << pixel << " want " << gradientAt(ratio);
        ++checked;
    }
    // Keeps the loop from passing without having compared enough rows.
    EXPECT_GT(checked, 10);
    // The outline on the left edge halfway down.
    EXPECT_LE(channelDistance(picture->getPixel32(2, int(faceH / 2) + 2), 0x1C501B), 8);
}

TEST_F(CommandLayer, AnEmptyLabelStillGivesASmallClickableFace) {
    auto button = SimpleButton::create(command("clicked"));
    auto empty = SimpleButton::create(std::make_shared<InlineCommand>("", [this](const rt::ValueList&) {
        log.push_back("empty clicked");
    }));
    // The outline alone adds 2 pixels, so more than 2 means the face itself has a size.
    EXPECT_GT(empty->graphics().bounds().width, 2);
    EXPECT_GT(empty->graphics().bounds().height, 2);
    empty->setX(100);
    empty->setY(100);
    stage->addChild(empty);
    listen(*stage, "stage heard");
    // Kept from before dispose so both clicks hit the same point. The bounds start at -1, so the
    // centre is half the size minus 1: a width of 6 spans -1 to 5 and centres on 2.
    const rt::Rectangle face = empty->graphics().bounds();
    click(100 + face.width / 2 - 1, 100 + face.height / 2 - 1);
    // A console button's click goes on to its ancestors.
    EXPECT_EQ(log, (std::vector<std::string>{"empty clicked", "stage heard"}));
    empty->dispose();
    log.clear();
    click(100 + face.width / 2 - 1, 100 + face.height / 2 - 1);
    EXPECT_EQ(log, (std::vector<std::string>{"stage heard"}));
}

}  // namespace
}  // namespace qvgamewrapper::ui
