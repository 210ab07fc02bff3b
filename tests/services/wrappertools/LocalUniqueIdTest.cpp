/*
 * Checks where an installation's id comes from and that it stays the same. A qualifying network
 * interface comes first, then the text kept in ".uniqid", and last an id built from random
 * numbers, which is then kept. WrapperTools::reset() stands for a new run, and scripted random
 * sources make a fresh id predictable and a needless new draw visible.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/core/Random.h"
#include "services/wrappertools/LocalUniqueId.h"
#include "services/wrappertools/WrapperTools.h"
#include "tests/services/ServiceTestSupport.h"

namespace services {
namespace {

class LocalUniqueIdTest : public ::testing::Test {
protected:
    // The single value 0.1 serves every draw of a new id, so its pieces are all alike.
    LocalUniqueIdTest() {
        WrapperTools::reset();
        // 0.1 * 2^32 = 429496729.6 (0.1 is scaled by a power of two, so exactly so).
        LocalUniqueId::setRandomSource(std::make_shared<rt::SequenceRandom>(std::vector<double>{0.1}));
    }
    ~LocalUniqueIdTest() override { WrapperTools::reset(); }

    // The id a new run works out.
    static std::string nextRun() {
        // Uses other numbers than the constructor, so an id drawn anew could not pass for the kept
        // one.
        WrapperTools::reset();
        LocalUniqueId::setRandomSource(std::make_shared<rt::SequenceRandom>(std::vector<double>{0.25, 0.5}));
        return WrapperTools::localUniqueId();
    }

    static std::string repeated(const std::string& piece, int times) {
        std::string out;
        for (int i = 0; i < times; ++i) out += piece;
        return out;
    }

    testing::TempStorage storage;
    testing::QuietRuntime runtime;
};

// The point of 429496729.6 becomes a hyphen. Eleven pieces would give 121 characters, twelve give
// 132.
TEST_F(LocalUniqueIdTest, ANewIdIsBuiltFromRandomNumbersAndKept) {
    // Twelve pieces of eleven characters: the first length of at least 128.
    const std::string expected = repeated("429496729-6", 12);
    EXPECT_EQ(WrapperTools::localUniqueId(), expected);
    EXPECT_EQ(storage.read(".uniqid"), expected);
    // Later runs read it back instead of drawing new numbers.
    EXPECT_EQ(nextRun(), expected);
    // A second later run shows that reading the id back leaves the file usable.
    EXPECT_EQ(nextRun(), expected);
}

// 0.5 * 2^32 is 2147483648 with no fraction. At ten characters a piece, twelve give 120 and
// thirteen give 130.
TEST_F(LocalUniqueIdTest, WholeNumbersHaveNoHyphen) {
    LocalUniqueId::setRandomSource(std::make_shared<rt::SequenceRandom>(std::vector<double>{0.5}));
    EXPECT_EQ(WrapperTools::localUniqueId(), repeated("2147483648", 13));
}

// Kept text need not look like a generated id: "abc" is accepted, as are 200 letters.
TEST_F(LocalUniqueIdTest, KeptTextIsUsedOnlyWhenLongerThanTwoCharacters) {
    struct Case {
        std::string kept;
        bool used;
    };
    const std::vector<Case> cases = {
        {"", false}, {"ab", false}, {"abc", true}, {std::string(200, 'k'), true},
        // Not a file this application wrote.
        {std::string(LocalUniqueId::kMaxKeptLength + 1, 'k'), false},
    };
    for (const auto& c : cases) {
        storage.write(".uniqid", c.kept);
        // Drops the id of the previous case, so the file is read again.
        WrapperTools::reset();
        LocalUniqueId::setRandomSource(std::make_shared<rt::SequenceRandom>(std::vector<double>{0.1}));
        const std::string id = WrapperTools::localUniqueId();
        if (c.used) {
            EXPECT_EQ(id, c.kept);
        } else {
            EXPECT_EQ(id, repeated("429496729-6", 12)) << "kept " << c.kept.size() << " characters";
            // Text that was turned down is replaced by the new id.
            EXPECT_EQ(storage.read(".uniqid"), id);
        }
    }
}

TEST_F(LocalUniqueIdTest, HardwareAddressWinsOnlyWhenAnInterfaceQualifies) {
    using rt::NetworkInterface;
    struct Case {
        std::string what;
        std::vector<NetworkInterface> interfaces;
        std::string id;  // "(kept)": the ".uniqid" text
    };
    // In the first case lo is inactive and vlan0 has a parent, so eth0 wins; wlan0 would qualify
    // too but comes later.
    const std::vector<Case> cases = {
        {"first active without parent",
         {{"lo", false, "", "00:00:00:00:00:00"},
          {"vlan0", true, "eth0", "11:11:11:11:11:11"},
          {"eth0", true, "", "22:22:22:22:22:22"},
          {"wlan0", true, "", "33:33:33:33:33:33"}},
         "22:22:22:22:22:22"},
        {"none active", {{"eth0", false, "", "22:22:22:22:22:22"}}, "(kept)"},
        {"only child interfaces", {{"vlan0", true, "eth0", "11:11:11:11:11:11"}}, "(kept)"},
        {"no interfaces", {}, "(kept)"},
    };
    // Long enough to be accepted, so a fallback shows as this text.
    storage.write(".uniqid", "kept-installation-id");
    for (const auto& c : cases) {
        WrapperTools::reset();
        rt::SystemPorts::setNetworkInfo(std::make_shared<rt::FixedNetworkInfo>(c.interfaces));
        EXPECT_EQ(WrapperTools::localUniqueId(), c.id == "(kept)" ? "kept-installation-id" : c.id) << c.what;
    }
    // The desktop reports no network information.
    WrapperTools::reset();
    // Takes away the fixed interfaces of the last case.
    rt::SystemPorts::reset();
    EXPECT_EQ(WrapperTools::localUniqueId(), "kept-installation-id");
}

TEST_F(LocalUniqueIdTest, AnIdThatCannotBeKeptIsStillTheSameForTheRun) {
    // A folder where the file should be: the write fails.
    std::filesystem::create_directory(storage.path() / ".uniqid");
    const std::string first = WrapperTools::localUniqueId();
    // A new draw would now give other digits, so an equal id must have been held in memory.
    LocalUniqueId::setRandomSource(std::make_shared<rt::SequenceRandom>(std::vector<double>{0.75}));
    EXPECT_EQ(WrapperTools::localUniqueId(), first);
    // With no extension installed the device id is a hash of the local id, so it holds still too.
    EXPECT_EQ(WrapperTools::getDeviceID(), WrapperTools::getDeviceID());
}

}  // namespace
}  // namespace services
