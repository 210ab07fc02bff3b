// The packaged application end to end with its game bound to the host, headless and driven by an
// input script: the splash, then the shipped game bound through its bridge class; pause and
// resume as the window loses and regains the focus; the more-games screen; and the two ways the
// game ends the application.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "qvgamewrapper/AppController.h"
#include "qvgamewrapper/GameWrapper.h"
#include "runtime/core/Trace.h"
#include "runtime/sound/NullAudioOutput.h"
#include "runtime/sound/SoundMixer.h"
#include "tests/app/HostRunFixture.h"

namespace wob::hostrun {
namespace {

using qvgamewrapper::QVGameWrapper;

constexpr long kFrameLimit = 400;

struct HostedGame : HostRun {
    // One trace line and the script frame (the step of the run) it came in.
    struct Line {
        int frame;
        std::string text;
    };
    // What one frame of the run left behind.
    struct Frame {
        double ms = 0;  // the run's clock during the frame
        bool splash = false;
        bool bound = false;
        int voices = 0;  // sounds playing on the null audio output
    };
    std::vector<Line> lines;
    std::map<int, Frame> frames;
    int steps = 0;

    // Runs the packaged application on the script with a game-data service of its own, to the
    // end of the run, noting every trace line and each frame's state. The statistics sent once
    // the game is bound are waited for, so none is lost when the run ends.
    void play(const std::string& script) {
        server = std::make_unique<GameDataServer>();
        run(write("try.xml", "<application><description><text lang=\"ctx\">desktop</text></description>"
                             "<services><gameData>" + server->base() + "</gameData></services></application>"),
            "", write("input.txt", script), kFrameLimit);
        rt::Trace::setTraceSink([this](std::string_view text) { lines.push_back({steps, std::string(text)}); });
        bool more = true;
        while (more) {
            ++steps;
            Frame& f = frames[steps];
            f.ms = app->loop().nowMs();
            more = app->step();
            if (auto* controller = QVGameWrapper::appController.get()) {
                f.splash = controller->gameWrapper().showingSplash;
                f.bound = controller->gameWrapper().apiProxy != nullptr;
            }
            auto* output = dynamic_cast<rt::NullAudioOutput*>(&rt::SoundMixer::current()->output());
            f.voices = output ? output->activeVoices() : -1;
            if (f.bound && !sawStat(8)) ::poll(nullptr, 0, 1);
        }
        for (int i = 0; i < 5000 && !sawStat(8); ++i) {
            app->loop().runFrame();
            ::poll(nullptr, 0, 1);
        }
    }
    bool sawStat(int stat) { return server->stats(stat) > 0; }
    // The first line with this text, or none.
    const Line* line(const std::string& text) const {
        auto it = std::find_if(lines.begin(), lines.end(), [&](const Line& l) { return l.text == text; });
        return it == lines.end() ? nullptr : &*it;
    }
    // The frames on which a line of this text came, in order.
    std::vector<int> framesOf(const std::string& text) const {
        std::vector<int> out;
        for (const Line& l : lines)
            if (l.text == text) out.push_back(l.frame);
        return out;
    }
    // Whether the lines come in this order (other lines may lie between them).
    bool inOrder(const std::vector<std::string>& texts) const {
        auto at = lines.begin();
        for (const std::string& text : texts) {
            at = std::find_if(at, lines.end(), [&](const Line& l) { return l.text == text; });
            if (at == lines.end()) return false;
            ++at;
        }
        return true;
    }
    static std::string message(const std::string& name) { return "on container message:" + name + "/1"; }
};

TEST_F(HostedGame, TheBoundGamePausesResumesShowsMoreGamesAndQuitsWithTheBackKey) {
    play("150 deactivate\n"
         "155 activate\n"
         "180 click 512 475\n"  // more games
         "190 key 16777238\n"   // Escape closes the more-games screen
         "205 key 16777238\n");  // Escape in the game
    // The splash first, then the game bound to the host.
    EXPECT_TRUE(frames[40].splash);
    EXPECT_FALSE(frames[40].bound);
    EXPECT_FALSE(frames[145].splash);
    EXPECT_TRUE(frames[145].bound);

    // The game was ready before the host called __containerReady, so its ready command comes
    // from inside that call, before the platform; the game takes the platform message.
    EXPECT_TRUE(inOrder({"**dispatch internal:qvGameReady", "Sending platform to game:desktop", message("qvSetPlatform")}));
    EXPECT_EQ(line("container msg ignored, game not ready."), nullptr);
    EXPECT_TRUE(sawStat(8)) << ::testing::PrintToString(server->requests());

    // Focus lost on frame 150: paused at once, the music with it.
    EXPECT_GT(frames[149].voices, 0);
    EXPECT_EQ(framesOf(message("qvwGamePausing")), std::vector<int>{150});
    EXPECT_EQ(frames[150].voices, 0);
    // Regained on frame 155: resumed on the first frame a quarter second later.
    const std::vector<int> resumed = framesOf(message("qvwGameResumed"));
    ASSERT_EQ(resumed.size(), 1u);
    const double delay = frames[resumed[0]].ms - frames[155].ms;
    EXPECT_GE(delay, 250);
    EXPECT_LT(delay, 250 + (frames[156].ms - frames[155].ms));
    EXPECT_EQ(frames[resumed[0] - 1].voices, 0);
    EXPECT_GT(frames[resumed[0]].voices, 0);

    // More games, and the back key closing it.
    EXPECT_EQ(framesOf(message("qvwMoreGamesShowing")), std::vector<int>{180});
    EXPECT_EQ(framesOf("Game state is:more_games"), std::vector<int>{180});
    EXPECT_EQ(framesOf(message("qvwMoreGamesDismissed")), std::vector<int>{190});
    EXPECT_TRUE(inOrder({message("qvwMoreGamesDismissed"), "Game state is:main_menu"}));

    // The back key in the game: the game's own back handling quits, and the application ends.
    EXPECT_TRUE(inOrder({message("qvUserPressedBackButton"), "**dispatch internal:qvRequestQuitGame",
                         message("qvwGameQuitting")}));
    EXPECT_EQ(framesOf(message("qvUserPressedBackButton")), std::vector<int>{205});
    EXPECT_EQ(steps, 205) << "the run ends with the quit, before its frame limit";
    EXPECT_EQ(app->finish(), 0);
    EXPECT_EQ(messages.str(), "");
}

TEST_F(HostedGame, TheQuitButtonEndsTheApplication) {
    play("150 click 960 64\n");
    EXPECT_TRUE(frames[149].bound);
    EXPECT_TRUE(inOrder({"Game state is:game_end", "**dispatch internal:qvRequestQuitGame", message("qvwGameQuitting")}));
    EXPECT_EQ(steps, 150);
    EXPECT_EQ(app->finish(), 0);
    EXPECT_EQ(messages.str(), "");
}

}  // namespace
}  // namespace wob::hostrun
