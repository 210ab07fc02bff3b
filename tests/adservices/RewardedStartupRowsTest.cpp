/*
 * Starts the app with settings for five ad networks and checks which adapters fail, which are
 * made, and which reach the rewarded and interstitial managers. One table feeds both the settings
 * text and the expected failure lines, so its order is also the order those lines must come in.
 * The first test runs without the networks' extensions; the second installs fakes before start-up
 * and then delivers the advertising id, since two of the adapters join only after it.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "adservices/AdNetworkBase.h"
#include "adservices/InterstitialAdManager.h"
#include "adservices/RewardAdManager.h"
#include "tests/qvgamewrapper/startup/StartupFixture.h"

namespace qvgamewrapper::testing {
namespace {

using Names = std::vector<std::string>;

// The start-up rows of the networks that serve rewarded videos, in table order, with the line
// each writes when its adapter cannot be made.
struct Row {
    const char* key;
    const char* value;
    const char* extensionId;
    const char* failure;  // "" where the adapter is made even without its extension
};
// Failure texts are compared whole with the written lines, spelling included.
const std::vector<Row> kRows{
    {"adc", "appID,A;rewardZone,Z", "ads.adcolony", ""},
    {"hyp", "distributorId,D;propertyId,P", "com.vnx.HyprMX", "Error setting up HyprMX Network"},
    {"ssa", "applicationKey,K", "ads.supersonic", "Error setting up Supersonic Network"},
    {"vun", "V", "ads.vungle", ""},
    {"lov", "L", "ads.applovin", "Error setting up applovin newtork"},
};

class RewardedAdapterStartup : public StartupFixture {
protected:
    std::string allKeys() const {
        std::string settings;
        for (const auto& row : kRows) settings += text(row.key, row.value);
        return settings;
    }
    static Names names(const std::vector<std::shared_ptr<adservices::AdNetworkBase>>& adapters) {
        Names out;
        for (const auto& a : adapters) out.push_back(a->networkName);
        return out;
    }
    // A null or differently typed manager yields the name "no manager", so a failed comparison
    // tells it apart from a manager with an empty list.
    Names rewarded() const {
        auto m = std::dynamic_pointer_cast<adservices::RewardAdManager>(QVGameWrapper::rewardAdManager);
        return m ? names(m->adProviders()) : Names{"no manager"};
    }
    Names interstitial() const {
        auto m = std::dynamic_pointer_cast<adservices::InterstitialAdManager>(QVGameWrapper::interstitialAdManager);
        return m ? names(m->adProviders()) : Names{"no manager"};
    }
    // callsStartingWith hands back each line with the prefix cut off, which is why the match here
    // is for text at position 0.
    Names failures() const {
        Names out;
        for (const auto& line : callsStartingWith("debug "))
            if (line.rfind("Error setting up", 0) == 0) out.push_back(line);
        return out;
    }
    std::vector<std::shared_ptr<rt::FakeExtension>> fakes;
};

TEST_F(RewardedAdapterStartup, WithoutTheirExtensionsTheRowsWriteTheirLinesAndOnlyAdColonyJoins) {
    startAndFinish(allKeys());
    // Filled with the lines of hyp, ssa and lov; a row with an empty failure text adds nothing.
    Names expected;
    for (const auto& row : kRows)
        if (*row.failure) expected.push_back(row.failure);
    EXPECT_EQ(failures(), expected);
    EXPECT_EQ(callsStartingWith("debug Created Ad Provider:"), (Names{"adcolony", "vungle"}));
    EXPECT_TRUE(logged("debug Vungle is not supported."));
    // Vungle was created above yet stays out of the list, so being made and joining are checked
    // apart.
    EXPECT_EQ(rewarded(), (Names{"adcolony"}));
    EXPECT_EQ(interstitial(), Names{});
}

TEST_F(RewardedAdapterStartup, InstalledTheyJoinInTableOrderAndTheIdWaitersOnceTheIdComes) {
    for (const auto& row : kRows) {
        fakes.push_back(rt::FakeExtension::create());
        fakes.back()->answer("isSupported", rt::Value(true));
        fakes.back()->install(row.extensionId);
    }
    auto adMob = rt::FakeExtension::create();
    adMob->install("ads.admob");
    startAndFinish(allKeys());
    EXPECT_EQ(failures(), Names{});
    EXPECT_EQ(callsStartingWith("debug Created Ad Provider:"),
              (Names{"adcolony", "hyprmx", "supersonic", "vungle", "applovin"}));
    // hyprmx and supersonic are already created here but wait for the id; once it arrives they go
    // to the end, after applovin, not back to their table places.
    EXPECT_EQ(rewarded(), (Names{"adcolony", "vungle", "applovin"}));
    // The interstitial manager orders its own list.
    Names interstitials = interstitial();
    std::sort(interstitials.begin(), interstitials.end());
    EXPECT_EQ(interstitials, (Names{"applovin", "vungle"}));

    adMob->raiseStatus("advertisingIdLoaded", "id-1");
    frameAt(QVGameWrapper::kStartupDelayMs + 100);
    EXPECT_EQ(rewarded(), (Names{"adcolony", "vungle", "applovin", "hyprmx", "supersonic"}));
}

}  // namespace
}  // namespace qvgamewrapper::testing
