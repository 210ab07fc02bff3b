// The Lootsie provider as start-up makes it, with a fake Lootsie extension, the manual clock and
// the headless stage.
#include <gtest/gtest.h>

#include "runtime/display/Sprite.h"
#include "runtime/text/TextField.h"
#include "services/extensions/LootsieExtension.h"
#include "services/gameservices/LootsieService.h"
#include "tests/services/HostedServicesFixture.h"

namespace services::testing {
namespace {

// The clock is moved by hand, so award times can be checked to the millisecond without waiting.
// Start-up makes the provider from setting "lts", and a fake extension has to be in place before
// that.
class LootsieTest : public HostedServices {
protected:
    void start(const std::string& lts = "id,KEY-123") { startWith({{"ctx", "googleplay"}, {"lts", lts}}); }
    LootsieService& lootsie() {
        auto& list = GameServicesManager::getInstance()->activeServices();
        EXPECT_EQ(list.size(), 1u);
        // Casting to a reference throws when the provider is of another kind, so a test stops here
        // and does not go on with a null pointer. The manager owns the object.
        return dynamic_cast<LootsieService&>(*list.at(0));
    }
    bool buttonOnStage() { return lootsie().button()->onStage(); }
};

TEST(LootsieAwardPeriod, LeadingWholeNumberAboveZeroElseTheDefault) {
    // Reading stops at the first character that is not a digit, so "3000ms" gives 3000. Text
    // without a leading number, zero and negative values give 120000. Larger values are capped at
    // 2147483647, so "2147483648" comes out one lower.
    const std::vector<std::pair<std::optional<std::string>, double>> rows = {
        {std::nullopt, 120000}, {"0", 120000},       {"-5", 120000},     {"abc", 120000},
        {"5000", 5000},         {"3000ms", 3000},    {"99999999999", 2147483647},
        {"2147483647", 2147483647}, {"2147483648", 2147483647}, {"", 120000}, {"1", 1},
    };
    for (const auto& [timer, period] : rows)
        EXPECT_EQ(LootsieService::awardPeriod(timer), period) << timer.value_or("(absent)");
}

TEST_F(LootsieTest, StartsWithTheKeyAndAwardsEveryPeriod) {
    auto ext = fake(LootsieExtension::EXTENSION_ID);
    start("id,KEY-123;timer,5000;location,topRight");
    EXPECT_EQ(callsOf(*ext), (Strings{"initFunctionKey(KEY-123)"}));
    EXPECT_EQ(lootsie().getName(), "lootsie");
    EXPECT_EQ(lootsie().lootsieDisplayLocation(), "topRight");
    const double t0 = clock.nowMs();
    // One millisecond before the period nothing may be awarded yet. The next two frames fall
    // exactly on the first and second period and give one award each.
    frameAt(t0 + 4999);
    EXPECT_TRUE(ext->callsOf("showAchievementFunctionKey").empty());
    frameAt(t0 + 5000);
    frameAt(t0 + 10000);
    // Counting from 1 skips the initFunctionKey call of start-up.
    EXPECT_EQ(callsSince(*ext, 1), (Strings{"showAchievementFunctionKey(timer,)", "showAchievementFunctionKey(timer,)"}));
    // The key reaches no debug or trace line.
    for (const auto& line : calls) EXPECT_EQ(line.find("KEY-123"), std::string::npos) << line;
    for (const auto& line : traces) EXPECT_EQ(line.find("KEY-123"), std::string::npos) << line;
}

TEST_F(LootsieTest, AbsentKeyAndLocationTakeTheirDefaults) {
    auto ext = fake(LootsieExtension::EXTENSION_ID);
    start("timer,abc");
    // The setting holds no "id" pair, so the key goes on as null. The extension is still
    // initialised.
    EXPECT_EQ(callsOf(*ext), (Strings{"initFunctionKey(null)"}));
    EXPECT_EQ(lootsie().lootsieDisplayLocation(), "default");
    // "abc" is not a number, so the timer runs with the default period.
    EXPECT_EQ(lootsie().awardTimer()->delay(), 120000);
}

TEST_F(LootsieTest, LevelEndThroughTheHostGivesTwoAwards) {
    auto ext = fake(LootsieExtension::EXTENSION_ID);
    start();
    const size_t before = ext->calls().size();
    api().reportGameState("level_end");
    // One level end gives two awards, first under the state's own name and then under
    // "levelComplete".
    EXPECT_EQ(callsSince(*ext, before),
              (Strings{"showAchievementFunctionKey(level_end,)", "showAchievementFunctionKey(levelComplete,)"}));
}

TEST_F(LootsieTest, MainMenuButtonBadgeAndStore) {
    auto ext = fake(LootsieExtension::EXTENSION_ID);
    start();
    api().reportGameState("main_menu");
    // The second main menu finds the button already on the stage and must not add another copy,
    // which the count below checks.
    api().reportGameState("main_menu");
    ASSERT_TRUE(buttonOnStage());
    const auto& button = lootsie().button()->display();
    int copies = 0;
    for (auto* child : stageChildren()) copies += child == button.get();
    EXPECT_EQ(copies, 1);
    // The last child is drawn on top, so the button is not covered by other children of the stage.
    EXPECT_EQ(stageChildren().back(), button.get());
    EXPECT_EQ(button->x(), 0);
    EXPECT_EQ(button->y(), 0);
    EXPECT_EQ(lootsie().button()->badge(), "1");

    // A click on the button's badge area opens the store.
    const size_t before = ext->calls().size();
    // The button stands at 0,0 and its badge text starts at 65,70 with a width of 40, so x 80
    // falls within the badge's width.
    click(80, 80);
    EXPECT_EQ(lootsie().button()->badge(), "0");
    EXPECT_EQ(callsSince(*ext, before), (Strings{"showWebViewFunctionKey"}));

    api().reportGameState("main_menu");
    // The click set the badge to "0", and a new main menu sets it back to "1".
    EXPECT_EQ(lootsie().button()->badge(), "1");
    api().reportGameState("playing");
    EXPECT_FALSE(buttonOnStage());
}

TEST_F(LootsieTest, BadgeStandsInTheEmbeddedFontAtItsPlace) {
    start();
    const auto& button = lootsie().button()->display();
    std::shared_ptr<rt::TextField> badge;
    // The badge has no accessor of its own, so it is looked up among the button's children by its
    // type.
    for (int i = 0; i < button->numChildren(); ++i)
        if (auto field = std::dynamic_pointer_cast<rt::TextField>(button->getChildAt(i))) badge = field;
    // The checks below go through this pointer, so the test has to end here when no text field was
    // found.
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->x(), 65);
    EXPECT_EQ(badge->y(), 70);
    EXPECT_EQ(badge->width(), 40);
    EXPECT_FALSE(badge->selectable());
    EXPECT_TRUE(badge->embedFonts());
    const rt::TextFormat format = badge->defaultTextFormat();
    EXPECT_EQ(format.font, "Cooper Black");
    EXPECT_EQ(format.size, 20);
    EXPECT_EQ(format.color, 0xFFFFFFu);
    EXPECT_EQ(format.align, rt::TextAlign::Center);
    // The badge reads "1" from the start, before any main menu has been reported.
    EXPECT_EQ(badge->text(), "1");
}

TEST_F(LootsieTest, RequestsReachTheExtension) {
    auto ext = fake(LootsieExtension::EXTENSION_ID);
    start();
    const size_t before = ext->calls().size();
    services().grantAchievement("first_win");
    services().displayAchievements();
    services().submitScore("lb", 3);
    services().displayScoreboard("lb");
    // Four requests give two calls: achievements open the same web view as the button, while the
    // score and the scoreboard reach nothing in the extension.
    EXPECT_EQ(callsSince(*ext, before), (Strings{"showAchievementFunctionKey(first_win,)", "showWebViewFunctionKey"}));
    EXPECT_FALSE(services().disableAds());
    EXPECT_FALSE(services().hasAchievement("first_win"));
}

TEST_F(LootsieTest, WithoutTheExtensionEveryPathRuns) {
    start("timer,1000");
    const double t0 = clock.nowMs();
    // The clock passes the award period of 1000 ms, so the timer's own path also runs without an
    // extension behind it.
    frameAt(t0 + 3000);
    api().reportGameState("level_end");
    api().reportGameState("main_menu");
    EXPECT_TRUE(buttonOnStage());
    click(80, 80);
    // The badge is cleared by the click itself and does not depend on the store having opened.
    EXPECT_EQ(lootsie().button()->badge(), "0");
    services().grantAchievement("x");
    api().reportGameState("playing");
    EXPECT_FALSE(buttonOnStage());
    // The timer can be stopped and started again, and the provider keeps it in between, so the
    // second call sets the same award timer running.
    lootsie().toggleTimer(false);
    EXPECT_FALSE(lootsie().awardTimer()->running());
    lootsie().toggleTimer(true);
    EXPECT_TRUE(lootsie().awardTimer()->running());
}

}  // namespace
}  // namespace services::testing
