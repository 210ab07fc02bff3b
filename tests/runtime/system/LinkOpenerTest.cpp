#include "runtime/system/LinkOpener.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "runtime/system/Process.h"
#include "runtime/system/SystemPorts.h"
#include "tests/runtime/system/TempFolder.h"

namespace rt {
namespace {

TEST(Process, ArgumentsReachTheProgramWithoutAShell) {
    testing::TempFolder dir;
    // Shell syntax in an argument stays part of the one file name.
    const std::string name = dir / "a b;touch c$(echo d)'e\"";
    const int pid = spawnProcess({"touch", name});
    ASSERT_GT(pid, 0);
    EXPECT_EQ(waitProcess(pid), 0);
    EXPECT_TRUE(std::filesystem::exists(name));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);
}

TEST(Process, ExitStatusAndMissingProgram) {
    EXPECT_EQ(waitProcess(spawnProcess({"false"})), 1);
    std::string error;
    EXPECT_EQ(spawnProcess({"wob-no-such-program"}, &error), -1);
    EXPECT_NE(error.find("wob-no-such-program"), std::string::npos);
    EXPECT_EQ(spawnProcess({}, &error), -1);
}

TEST(DesktopLinkOpener, RefusesWhatTheOpenerWouldMisread) {
    // "true" stands in for the desktop opener: it accepts any argument.
    DesktopLinkOpener opener("true");
    struct Case {
        std::string url;
        bool opened;
    };
    const std::vector<Case> cases = {
        {"https://example.invalid/page?a=1&b=2", true},
        {"mailto:someone@example.invalid?subject=Hi%20there", true},
        {"market://details?id=x", true},
        {"", false},
        {"--help", false},
        {"http://x/\nsecond", false},
    };
    for (const auto& c : cases) EXPECT_EQ(opener.open(c.url), c.opened) << c.url;
    EXPECT_FALSE(DesktopLinkOpener("wob-no-such-program").open("https://example.invalid/"));
}

TEST(SystemPorts, OpenLinkGoesToTheInstalledOpener) {
    SystemPorts::reset();
    auto recorder = std::make_shared<RecordingLinkOpener>();
    SystemPorts::setLinkOpener(recorder);
    EXPECT_TRUE(openLink("https://example.invalid/a"));
    recorder->accept = false;
    EXPECT_FALSE(openLink("custom-scheme:b"));
    EXPECT_EQ(recorder->opened, (std::vector<std::string>{"https://example.invalid/a", "custom-scheme:b"}));
    SystemPorts::reset();
    // The stand-in only records.
    EXPECT_TRUE(openLink("https://example.invalid/c"));
    EXPECT_EQ(recorder->opened.size(), 2u);
}

}  // namespace
}  // namespace rt
