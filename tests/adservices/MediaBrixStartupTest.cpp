/*
 * Runs the wrapper's whole startup on descriptor texts and checks what the "mbr" setting leads to.
 * Without the extension, a debug line is written and startup goes on to the next network; with a
 * fake extension, there is a single "initialize" call.
 */
#include <memory>
#include <string>
#include <vector>

#include "tests/qvgamewrapper/startup/StartupFixture.h"

namespace qvgamewrapper::testing {
namespace {

using MediaBrixStartup = StartupFixture;

// Keeps the order of the lines; rfind from position 0 matches only at a line's start.
std::vector<std::string> failures(const std::vector<std::string>& debugLines) {
    std::vector<std::string> out;
    for (const auto& line : debugLines)
        if (line.rfind("Error setting up", 0) == 0) out.push_back(line);
    return out;
}

TEST_F(MediaBrixStartup, WithoutItsExtensionTheRowWritesItsLineBetweenAdMobAndAppSponsor) {
    startAndFinish(text("adm", "ca-1") + text("mbr", "MB-1") + text("aps", "Z"));
    EXPECT_EQ(failures(callsStartingWith("debug ")),
              (std::vector<std::string>{"Error setting up mediaBrix newtork", "Error setting up AppSponsor Network"}));
    EXPECT_TRUE(logged("debug admob is not supported."));
}

TEST_F(MediaBrixStartup, TheRowMakesTheAdapterAndInitialisesItOnce) {
    auto fake = rt::FakeExtension::create();
    fake->install("ads.mediabrix");
    startAndFinish(text("mbr", "appID,MB-2;mode,both"),
                   "<mediaBrixManifest>https://manifest.example</mediaBrixManifest>");
    auto inits = fake->callsOf("initialize");
    ASSERT_EQ(inits.size(), 1u);
    ASSERT_EQ(inits[0].args.size(), 2u);
    // The manifest address gains "/manifest/", and only the appID value "MB-2" is taken from the
    // setting.
    EXPECT_EQ(inits[0].args[0].toText(), "https://manifest.example/manifest/");
    EXPECT_EQ(inits[0].args[1].toText(), "MB-2");
    EXPECT_TRUE(failures(callsStartingWith("debug ")).empty());
}

}  // namespace
}  // namespace qvgamewrapper::testing
