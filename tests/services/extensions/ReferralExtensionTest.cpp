#include "services/extensions/ReferralExtension.h"

#include <gtest/gtest.h>

#include "tests/services/ServiceTestSupport.h"

namespace services {
namespace {

TEST(ReferralExtension, DeviceIdAndItsTwoFallbacks) {
    testing::QuietRuntime runtime;
    enum class Native { Absent, Failing, WrongKind, Answering };
    struct Case {
        Native native;
        std::string id;
    };
    const std::vector<Case> cases = {
        {Native::Absent, "x0000000-00000000"},
        {Native::Failing, "x100000-00000000"},
        {Native::WrongKind, "x100000-00000000"},
        {Native::Answering, "ref-device-42"},
    };
    for (const auto& c : cases) {
        ReferralExtension::reset();
        rt::ExtensionRegistry::instance().clear();
        std::shared_ptr<rt::FakeExtension> fake;
        if (c.native != Native::Absent) {
            fake = runtime.install("com.vnx.extensions.referral", "SampleExtension");
            if (c.native == Native::Failing) fake->fail("getDeviceID", "native failure");
            if (c.native == Native::WrongKind) fake->answer("getDeviceID", rt::Value(42));
            if (c.native == Native::Answering) fake->answer("getDeviceID", rt::Value("ref-device-42"));
        }
        EXPECT_EQ(ReferralExtension::getDeviceID(), c.id);
        if (fake) {
            EXPECT_EQ(fake->callsOf("getDeviceID").size(), 1u);
            EXPECT_EQ(fake->contextsOpened(), 1);
        }
    }
    ReferralExtension::reset();
}

}  // namespace
}  // namespace services
