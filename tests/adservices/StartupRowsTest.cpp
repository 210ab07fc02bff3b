#include <memory>
#include <string>
#include <vector>

#include "adservices/AdNetworkBase.h"
#include "adservices/InterstitialAdManager.h"
#include "adservices/MoPubPostitialAd.h"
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
};

const std::vector<AdapterRow> kRows{
    {"pmp", "1", "ads.iqzone", "", "Error setting up MoPub Poststitial"},
    {"apn", "AN-1", "ads.appnext", "appnext", "Error setting up appnext ad"},
    {"xpl", "appHandle,H;appSecret,S", "ads.xplode", "xplode", "Error setting up Xplode newtork"},
    {"adb", "1", "ads.adbuddiz", "adbudiz", "Error setting up adbuddiz newtork"},
    {"cbi", "CB", "ads.chartboost", "chartboost", "Error setting up chartboost ad newtork"},
    {"zap", "ZP", "ads.heyzap", "heyzap", "Error setting up heyzapad newtork"},
};

class AdapterStartup : public StartupFixture {
protected:
    void TearDown() override {
        adservices::MoPubPostitialAd::reset();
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
        for (const auto& line : callsStartingWith("debug Created Ad Provider:")) names.push_back(line);
        return names;
    }
    size_t registered() const {
        auto m = std::dynamic_pointer_cast<adservices::InterstitialAdManager>(QVGameWrapper::interstitialAdManager);
        return m ? m->adProviders().size() : 0;
    }
    std::vector<std::shared_ptr<rt::FakeExtension>> fakes;
};

TEST_F(AdapterStartup, WithoutTheirExtensionsEveryRowWritesItsFailureLineInTableOrder) {
    startAndFinish(allKeys());
    std::vector<std::string> failures;
    for (const auto& line : callsStartingWith("debug "))
        if (line.rfind("Error setting up", 0) == 0) failures.push_back(line);
    std::vector<std::string> expected;
    for (const auto& row : kRows) expected.push_back(row.failure);
    EXPECT_EQ(failures, expected);
    EXPECT_TRUE(created().empty());
    EXPECT_EQ(registered(), 0u);
}

TEST_F(AdapterStartup, InstalledExtensionsJoinTheManagerInTableOrder) {
    for (const auto& row : kRows) {
        fakes.push_back(rt::FakeExtension::create());
        fakes.back()->install(row.extensionId);
    }
    startAndFinish(allKeys());
    std::vector<std::string> expected;
    for (const auto& row : kRows)
        if (*row.networkName) expected.push_back(row.networkName);
    EXPECT_EQ(created(), expected);
    EXPECT_EQ(registered(), expected.size());
    for (const auto& line : callsStartingWith("debug ")) EXPECT_NE(line.rfind("Error setting up", 0), 0u) << line;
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
    EXPECT_EQ(created(), (std::vector<std::string>{"appnext", "xplode", "chartboost", "heyzap"}));
    EXPECT_EQ(registered(), 4u);
}

}  // namespace
}  // namespace qvgamewrapper::testing
