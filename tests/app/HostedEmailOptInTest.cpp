// The packaged application end to end with the e-mail opt-in: headless, the shipped game bound
// to the host and driven by an input script, a descriptor that turns the opt-in on and names the
// newsletter and privacy addresses, and the packaged sign-up module.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "runtime/display/Stage.h"
#include "runtime/system/LinkOpener.h"
#include "runtime/system/SystemPorts.h"
#include "services/RetentionManager.h"
#include "tests/app/HostRunFixture.h"

namespace wob::hostrun {
namespace {

using Lines = std::vector<std::string>;

constexpr long kFrameLimit = 340;
const char* kEmailButton = "100 80";  // inside the button at (0, 50), right of the game's music button
const char* kPlay = "512 355";
const char* kBack = "66 530";
const char* kNoThanks = "662 468";  // the middle of the landscape overlay's "btn_noThanks"

// The mail the menu button composes, written out as the mail program receives it.
const char* kMenuMail =
    "mailto:news@list.example?subject=Newsletter%20Sign%20Up%20From%20-%20game&body="
    "With%20this%20Android%20newsletter%2C%20you%27ll%20be%20first%20to%20learn%20about%20our%20new%20games%20and%20"
    "will%20be%20able%20to%20take%20advantage%20of%20special%20promotions%20available%20exclusively%20for%20"
    "subscribers%21%0D%0A%0D%0AYou%20can%20unsubscribe%20at%20any%20time%20through%20a%20link%20in%20every%20"
    "email.%0D%0A%0D%0ABy%20sending%20this%20email%2C%20you%20agree%20to%20receive%20our%20Lanternfold%20"
    "newsletter.%0D%0A%0D%0AWe%20respect%20your%20privacy%2C%20and%20will%20never%20share%20your%20"
    "information.%20%20Read%20our%20Privacy%20Policy%3A%0D%0Ahttps%3A%2F%2Fprivacy.example%2Fpolicy";

// What the opt-in looked like at the end of one frame.
struct OptInState {
    bool button = false;  // the e-mail button on the stage
    double x = -1, y = -1;
    bool overlay = false;  // the sign-up overlay on the stage, on top
};

struct HostedEmailOptIn : HostRun {
    std::map<int, OptInState> states;
    std::map<int, size_t> linksAt;
    Lines debug;

    void play(const std::string& script) {
        qvgamewrapper::QVGameWrapper::setDebugObserver([this](const std::string& line) { debug.push_back(line); });
        run(write("optin.xml",
                  "<application><description><text lang=\"ctx\">desktop</text><text lang=\"eml\">true</text>"
                  "<text lang=\"gta\">playing</text></description>"
                  "<services><newsletterList>news@list.example</newsletterList>"
                  "<privacyPolicy>https://privacy.example/policy</privacyPolicy></services></application>"),
            "", write("input.txt", script), kFrameLimit);
        int frameNo = 0;
        bool more = true;
        while (more) {
            more = app->step();
            ++frameNo;
            states[frameNo] = state();
            linksAt[frameNo] = links().size();
        }
    }
    OptInState state() {
        OptInState s;
        services::RetentionManager& m = services::RetentionManager::getInstance();
        rt::Stage& stage = app->stage();
        if (const auto& button = m.emailButton(); button && button->parent() == &stage) {
            s.button = true;
            s.x = button->x();
            s.y = button->y();
        }
        const auto& overlay = m.signUpOverlay();
        s.overlay = overlay && overlay->parent() == &stage &&
                    stage.getChildIndex(overlay.get()) == stage.numChildren() - 1;
        return s;
    }
    static Lines links() {
        auto* opener = dynamic_cast<rt::RecordingLinkOpener*>(&rt::SystemPorts::linkOpener());
        return opener ? opener->opened : Lines{};
    }
    size_t count(const std::string& line) const { return std::count(debug.begin(), debug.end(), line); }
};

TEST_F(HostedEmailOptIn, TheMenuButtonMailsAndTheEighthAdOffersTheSignUp) {
    // A mail from the menu, then eight rounds of play and back; the eighth play asks for the
    // eighth interstitial, which the sign-up takes; no thanks closes it and the game goes on.
    std::string script = std::string("150 click ") + kEmailButton + "\n";
    for (int round = 0; round < 8; ++round) {
        script += std::to_string(160 + 20 * round) + " click " + kPlay + "\n";
        if (round < 7) script += std::to_string(170 + 20 * round) + " click " + kBack + "\n";
    }
    script += std::string("310 click ") + kNoThanks + "\n";
    script += std::string("320 click ") + kBack + "\n";
    play(script);

    // The main menu shows the button at (0, 50).
    ASSERT_TRUE(states[149].button);
    EXPECT_DOUBLE_EQ(states[149].x, 0);
    EXPECT_DOUBLE_EQ(states[149].y, 50);
    EXPECT_EQ(linksAt[149], 0u);

    // The click composes the exact mail, once.
    EXPECT_EQ(linksAt[150], 1u);
    const Lines opened = links();
    ASSERT_EQ(opened.size(), 1u) << ::testing::PrintToString(opened);
    EXPECT_EQ(opened[0], kMenuMail);

    // Play takes the button down; back at the menu it stands there again.
    EXPECT_FALSE(states[165].button);
    EXPECT_TRUE(states[175].button);

    // Before the eighth request no overlay; at it the overlay is up on top and no ad was asked.
    for (int frameNo = 150; frameNo < 300; ++frameNo) ASSERT_FALSE(states[frameNo].overlay) << frameNo;
    EXPECT_TRUE(states[305].overlay);
    EXPECT_EQ(count("IntersitialAdManager: Skipping ad because we are showing email sign up."), 1u);
    EXPECT_EQ(count("ShowAd Request. Ad Number:7"), 1u);
    EXPECT_EQ(count("ShowAd Request. Ad Number:8"), 0u);
    EXPECT_EQ(count("RetentionManager: optIn Overlay load complete"), 1u);

    // No thanks closes it without a mail; the game takes the next click and is at its menu again.
    EXPECT_FALSE(states[312].overlay);
    EXPECT_EQ(links().size(), 1u);
    EXPECT_FALSE(states[318].button);
    EXPECT_TRUE(states[325].button);
    EXPECT_EQ(messages.str(), "");
}

}  // namespace
}  // namespace wob::hostrun
