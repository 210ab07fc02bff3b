#include "runtime/system/LinkOpener.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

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

// Descriptors of this process that a child would receive unless the spawn closes them: a file,
// both ends of a pipe, a socket pair and a duplicate, none of them close-on-exec.
class InheritableDescriptors {
public:
    explicit InheritableDescriptors(const std::string& file) {
        fds_.push_back(::open(file.c_str(), O_RDWR | O_CREAT, 0600));
        int pair[2];
        if (::pipe(pair) == 0) fds_.insert(fds_.end(), {pair[0], pair[1]});
        if (::socketpair(AF_UNIX, SOCK_STREAM, 0, pair) == 0) fds_.insert(fds_.end(), {pair[0], pair[1]});
        fds_.push_back(::dup(fds_.front()));
        for (int fd : fds_) {
            EXPECT_GE(fd, 3);
            EXPECT_EQ(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0) << "descriptor " << fd << " would not be inherited";
        }
        EXPECT_EQ(fds_.size(), 6u);
    }
    ~InheritableDescriptors() {
        for (int fd : fds_) ::close(fd);
    }

private:
    std::vector<int> fds_;
};

// The descriptors a listing of the helper names.
std::vector<int> descriptors(const std::string& listing) {
    std::vector<int> out;
    std::istringstream in(listing);
    for (int fd; in >> fd;) out.push_back(fd);
    return out;
}

TEST(Process, TheChildHoldsOnlyTheStandardDescriptors) {
    testing::TempFolder dir;
    InheritableDescriptors open(dir / "held");
    const std::string listing = dir / "fds";
    std::ofstream(listing).close();
    const int pid = spawnProcess({WOB_FD_LIST, listing});
    ASSERT_GT(pid, 0);
    ASSERT_EQ(waitProcess(pid), 0);
    std::ifstream in(listing);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (int fd : descriptors(text)) EXPECT_LT(fd, 3) << "the child holds descriptor " << fd << "; listing:\n" << text;
}

TEST(DesktopLinkOpener, TheOpenerHoldsOnlyTheStandardDescriptors) {
    testing::TempFolder dir;
    InheritableDescriptors open(dir / "held");
    // The helper stands in for the desktop opener and writes its listing into a named pipe,
    // which this test reads as soon as the detached child has written it.
    const std::string listing = dir / "fds";
    ASSERT_EQ(::mkfifo(listing.c_str(), 0600), 0);
    DesktopLinkOpener opener(WOB_FD_LIST);
    ASSERT_TRUE(opener.open(listing));
    std::ifstream in(listing);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (int fd : descriptors(text)) EXPECT_LT(fd, 3) << "the opener holds descriptor " << fd << "; listing:\n" << text;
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
