// Start-up registers the overlays its settings name and puts the manager behind the host's seam.
#include "qvgamewrapper/overlays/OverlayManager.h"
#include "qvgamewrapper/assets/ActionManager.h"
#include "qvgamewrapper/assets/AssetBundle.h"
#include "qvgamewrapper/assets/AssetLibrary.h"
#include "qvgamewrapper/seams/IOverlayManager.h"
#include "tests/qvgamewrapper/startup/StartupFixture.h"
#include "tests/runtime/modules/ModuleFixture.h"

namespace qvgamewrapper::testing {
namespace {

using overlays::OverlayManager;
using Strings = std::vector<std::string>;

class OverlayStartup : public StartupFixture {
public:
    // The base fixture is set up first, then the bundle class is registered for the modules to
    // use. The reset comes last, so each test starts with empty overlay state whatever ran before
    // it.
    void SetUp() override {
        StartupFixture::SetUp();
        assets::AssetBundle::registerBundle();
        resetOverlays();
    }
    void TearDown() override {
        resetOverlays();
        StartupFixture::TearDown();
    }
    // These classes keep static state that outlives a fixture object. It is cleared on both sides
    // of a test so that overlays, assets, verbs or the seam don't leak into the next one.
    static void resetOverlays() {
        OverlayManager::resetForTesting();
        assets::AssetLibrary::resetForTesting();
        assets::ActionManager::resetForTesting();
        seams::OverlayManagerSeam::reset();
    }
    // Names in the order of registration, which the tests compare directly.
    static Strings names() {
        Strings out;
        for (const auto& o : OverlayManager::overlays()) out.push_back(o->overlayName());
        return out;
    }
};

TEST_F(OverlayStartup, EachPieceOfTheSettingIsRegisteredInOrder) {
    // The setting is split at semicolons and the commas inside a piece are left for the
    // registration. The trailing semicolon yields a third, empty piece, which is registered too,
    // as an overlay with an empty name.
    startAndFinish(text("ovr", "notifyDynamic;quickLaunch,top,left;"));
    EXPECT_EQ(names(), (Strings{"notifyDynamic", "quickLaunch", ""}));
    const Strings debug = callsStartingWith("debug ");
    auto at = std::find(debug.begin(), debug.end(), "Setting up game overlays");
    ASSERT_NE(at, debug.end());
    // The first registration must directly follow the heading line. This list has the "debug "
    // prefix cut off, whereas the text given to logged below includes it.
    EXPECT_EQ(*(at + 1), "registering overlay:notifyDynamic");
    EXPECT_TRUE(logged("debug registering overlay:quickLaunch,top,left"));
    EXPECT_TRUE(logged("debug registering overlay:"));
    EXPECT_TRUE(seams::OverlayManagerSeam::get());
}

// The raw context word decides, not the context it picks.
class ConnectorContext : public OverlayStartup, public ::testing::WithParamInterface<std::pair<const char*, bool>> {};

TEST_P(ConnectorContext, OnGooglePlayTheConnectorReplacesTheOverlays) {
    const auto [ctx, registered] = GetParam();
    // "vnx" is set in all three cases, so the context word alone makes the difference:
    // "googleplay" gives no overlays and the skipping line, the other two give one overlay and no
    // such line.
    startAndFinish(text("vnx", "x") + text("ctx", ctx) + text("ovr", "notifyDynamic"));
    EXPECT_EQ(names().size(), registered ? 1u : 0u);
    EXPECT_EQ(logged("debug Skipping overlays, using plexar"), !registered);
    // The seam is there either way: locations still reach the manager.
    EXPECT_TRUE(seams::OverlayManagerSeam::get());
}

INSTANTIATE_TEST_SUITE_P(Contexts, ConnectorContext,
                         ::testing::Values(std::pair{"googleplay", false}, std::pair{"amazon", true},
                                           std::pair{"appebee", true}));

TEST_F(OverlayStartup, WithoutTheSettingNothingIsRegistered) {
    startAndFinish("");
    EXPECT_TRUE(names().empty());
    // Without the setting even the heading line is left out, so the whole step is skipped rather
    // than run on an empty list.
    EXPECT_FALSE(logged("debug Setting up game overlays"));
}

TEST_F(OverlayStartup, AnOverlayShowsOnTheHostsStage) {
    // A module needs three entries here: the manifest naming the bundle class, the list mapping
    // asset names to files, and the promotion document itself.
    rt::test::Entries entries{{"module.xml", rt::test::manifest("Embed", assets::AssetBundle::kBundleName)},
                              {"assets.xml", R"(<assets><asset name="promo.xml" file="promo.xml"/></assets>)"},
                              {"promo.xml", R"(<promotion><config visibleOn="main_menu"/></promotion>)"}};
    // mkdtemp replaces the six trailing X characters in place, so it needs a writable buffer,
    // hence the non-const string and data().
    std::string pattern = (std::filesystem::temp_directory_path() / "wob-overlay-XXXXXX").string();
    const std::filesystem::path scratch = ::mkdtemp(pattern.data());
    rt::Bytes bytes = rt::test::buildArchive(entries, scratch);
    // The archive is already in memory as bytes, so the folder it was built in can go before the
    // module is packaged.
    std::filesystem::remove_all(scratch);
    package("promo.mod", std::string(bytes.begin(), bytes.end()));
    startAndFinish(text("ovr", "promo"));
    // Four frames, at 1016, 1032, 1048 and 1064, give the module time to load before the location
    // is reported.
    for (int i = 0; i < 4; ++i) frameAt(1000 + 16 * (i + 1));
    // Goes through the seam, as a host would, and not to the manager directly.
    seams::OverlayManagerSeam::get()->checkOverlaysWithGameLocation("main_menu");
    auto promo = OverlayManager::overlays().at(0);
    ASSERT_TRUE(promo->loaded());
    EXPECT_EQ(promo->container()->stage(), stage.get());
    EXPECT_EQ(stage->getChildIndex(promo->container().get()), 1);
}

}  // namespace
}  // namespace qvgamewrapper::testing
