/*
 * Drives a full start-up from settings text and checks which interstitial adapters it makes, in
 * what order, and which debug line a failing one leaves. One table feeds both sides: its keys and
 * values become the settings, its names and failure texts the expected results, so row order is
 * part of what is checked. Fake extensions have to be installed before startAndFinish, because the
 * adapters look for them while start-up runs. What was made is read from the recorded debug lines;
 * the manager's own list only supplies a count.
 */
#include <memory>
#include <string>
#include <vector>

#include "adservices/AdNetworkBase.h"
#include "adservices/InterstitialAdManager.h"
#include "adservices/MoPubPostitialAd.h"
#include "qvgamewrapper/seams/IHualePage.h"
#include "tests/qvgamewrapper/startup/StartupFixture.h"

namespace qvgamewrapper::testing {
namespace {

// The start-up rows of the interstitial adapters: one setting key, the vendor's extension and
// the debug line written when the adapter cannot be made.
struct AdapterRow {
    const char* key;
    const char* value;
    const char* extensionId;
    const char* networkName;  // empty: joins no manager
    const char* failure;
    bool optional;  // the adapter is made even without its extension
};

// Row order must match the order in which start-up makes the adapters, because the tests compare
// whole lists in sequence. Failure texts are compared as whole strings, spelling included. The
// iqzone row has to stay first, since a test reads fakes[0] as that extension.
const std::vector<AdapterRow> kRows{
    {"pmp", "1", "ads.iqzone", "", "Error setting up MoPub Poststitial", false},
    {"adm", "ca-1", "ads.admob", "admob", "Error setting up admob newtork", true},
    {"aps", "Z", "ads.appsponsor", "appsponsor", "Error setting up AppSponsor Network", false},
    {"apn", "AN-1", "ads.appnext", "appnext", "Error setting up appnext ad", false},
    {"loo", "LK", "ads.loopme", "appnext", "Error setting up LoopMe newtork", false},
    {"hua", "", "ads.huale", "huale", "Error setting up HualeAd newtork", false},
    {"xpl", "appHandle,H;appSecret,S", "ads.xplode", "xplode", "Error setting up Xplode newtork", false},
    {"adb", "1", "ads.adbuddiz", "adbudiz", "Error setting up adbuddiz newtork", false},
    {"fus", "FK", "ads.fuse", "fusebox", "Error setting up fuseboxAd", false},
    {"gho", "G", "ads.gamehouse", "gamehouse", "Error setting up gamehouse newtork", true},
    {"cbi", "CB", "ads.chartboost", "chartboost", "Error setting up chartboost ad newtork", false},
    {"zap", "ZP", "ads.heyzap", "heyzap", "Error setting up heyzapad newtork", false},
    {"mco", "MC", "ads.mobilecore", "mobilecore", "Error setting up mobilecore newtork", false},
};

class AdapterStartup : public StartupFixture {
protected:
    // Both resets clear static state that would otherwise carry over into the next test.
    void TearDown() override {
        adservices::MoPubPostitialAd::reset();
        seams::HualePageSeam::reset();
        StartupFixture::TearDown();
    }
    std::string allKeys() const {
        std::string settings;
        for (const auto& row : kRows) settings += text(row.key, row.value);
        return settings;
    }
    // The adapters made, in the order they were made (the manager reorders its own list).
    std::vector<std::string> created() const {
        std::vector<std::string> names;
        // callsStartingWith hands back what follows the prefix, so "debug Created Ad
        // Provider:admob" yields "admob".
        for (const auto& line : callsStartingWith("debug Created Ad Provider:")) names.push_back(line);
        return names;
    }
    size_t registered() const {
        // The cast gives null when start-up left no manager of this type, and the count is then 0
        // instead of a crash.
        auto m = std::dynamic_pointer_cast<adservices::InterstitialAdManager>(QVGameWrapper::interstitialAdManager);
        return m ? m->adProviders().size() : 0;
    }
    std::vector<std::shared_ptr<rt::FakeExtension>> fakes;
};

// With no fake installed, eleven of the thirteen rows fail in a single start-up, which also shows
// that a failing row does not stop the rows after it.
TEST_F(AdapterStartup, WithoutTheirExtensionsEveryRowWritesItsFailureLineInTableOrder) {
    startAndFinish(allKeys());
    std::vector<std::string> failures;
    // rfind with position 0 can match only at the very start, so a line that merely contains the
    // text is passed over.
    for (const auto& line : callsStartingWith("debug "))
        if (line.rfind("Error setting up", 0) == 0) failures.push_back(line);
    std::vector<std::string> expected;
    for (const auto& row : kRows)
        if (!row.optional) expected.push_back(row.failure);
    EXPECT_EQ(failures, expected);
    // AdMob joins without support; GameHouse is made and stays out.
    EXPECT_EQ(created(), (std::vector<std::string>{"admob", "gamehouse"}));
    EXPECT_EQ(registered(), 1u);
    EXPECT_TRUE(logged("debug admob is not supported."));
}

TEST_F(AdapterStartup, InstalledExtensionsJoinTheManagerInTableOrder) {
    for (const auto& row : kRows) {
        fakes.push_back(rt::FakeExtension::create());
        // Without a true answer GameHouse would be made but not join, and the registered count
        // would be one short.
        fakes.back()->answer("isSupported", rt::Value(true));
        fakes.back()->install(row.extensionId);
    }
    startAndFinish(allKeys());
    std::vector<std::string> expected;
    for (const auto& row : kRows)
        if (*row.networkName) expected.push_back(row.networkName);
    EXPECT_EQ(created(), expected);
    // Names need not be unique: apn and loo both give appnext, so twelve entries are expected from
    // the thirteen rows, iqzone having no name.
    EXPECT_EQ(registered(), expected.size());
    for (const auto& line : callsStartingWith("debug ")) EXPECT_NE(line.rfind("Error setting up", 0), 0u) << line;
    // The iqzone row appears in neither list above, so its start call is the proof that it was
    // made.
    EXPECT_EQ(fakes[0]->callsOf("start").size(), 1u);
}

TEST_F(AdapterStartup, OneMissingExtensionFailsOnlyItsRow) {
    for (const auto& row : kRows)
        if (std::string(row.key) != "adb") {
            fakes.push_back(rt::FakeExtension::create());
            fakes.back()->install(row.extensionId);
        }
    startAndFinish(allKeys());
    EXPECT_TRUE(logged("debug Error setting up adbuddiz newtork"));
    // Eleven names remain here, and GameHouse staying out leaves 10 registered. AdMob's fake gives
    // no support answer either, yet AdMob joins.
    std::vector<std::string> expected;
    for (const auto& row : kRows)
        if (*row.networkName && std::string(row.key) != "adb") expected.push_back(row.networkName);
    EXPECT_EQ(created(), expected);
    // GameHouse's fake reports no support: made, never joined.
    EXPECT_EQ(registered(), expected.size() - 1);
}

// The Huale adapter is made before the app controller listens, so the back key never reaches
// the controller or the game.
TEST_F(AdapterStartup, WithHualeTheBackKeyIsTakenBeforeTheController) {
    fakes.push_back(rt::FakeExtension::create());
    fakes.back()->install("ads.huale");
    startAndFinish(text("hua", ""));
    bool defaultBack = false;
    rt::NativeApplication::instance()->setDefaultBackAction([&] { defaultBack = true; });
    // Entries from this index on were caused by the back key and not by start-up.
    size_t before = calls.size();
    EXPECT_TRUE(rt::NativeApplication::instance()->backKey());
    EXPECT_FALSE(defaultBack);
    EXPECT_EQ(fakes.back()->callsOf("userQuits").size(), 1u);
    EXPECT_TRUE(seams::HualePageSeam::get());
    for (size_t i = before; i < calls.size(); ++i) ADD_FAILURE() << "after the back key: " << calls[i];
}

}  // namespace
}  // namespace qvgamewrapper::testing
