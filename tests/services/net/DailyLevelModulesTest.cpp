// A daily-level run followed by what the host does with the files: the lookup that prefers
// stored copies, and module loading from them. Downloads bring data, never code.
#include <gtest/gtest.h>

#include <string>

#include "qvgamewrapper/FileStorage.h"
#include "qvgamewrapper/ServiceAddresses.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/dynamic/ClassObject.h"
#include "runtime/dynamic/DynamicObject.h"
#include "runtime/modules/ApplicationDomain.h"
#include "runtime/modules/CodeBundleRegistry.h"
#include "runtime/modules/Loader.h"
#include "runtime/modules/ModuleScope.h"
#include "runtime/net/HttpClient.h"
#include "runtime/storage/AppFolders.h"
#include "runtime/storage/Md5.h"
#include "services/net/DailyLevelUpdater.h"
#include "tests/services/ServiceTestSupport.h"
#include "tests/support/PumpFrames.h"
#include "tests/support/RawZip.h"
#include "tests/support/ScriptedServer.h"

namespace services {
namespace {

// Builds a module as an uncompressed zip with a descriptor and one level. The descriptor just
// names a code bundle; the archive holds no code itself. The string is made from the iterator
// range, so zero bytes in the zip are kept.
std::string moduleFile(const std::string& bundle, const std::string& level) {
    rt::test::RawZip zip;
    zip.add(rt::test::RawZip::stored("module.xml", "<module width=\"768\" height=\"1024\" frameRate=\"30\" rootClass=\"Levels\" bundle=\"" +
                                                       bundle + "\"/>"))
        .add(rt::test::RawZip::stored("level.xml", level));
    const rt::Bytes bytes = zip.bytes();
    return std::string(bytes.begin(), bytes.end());
}

// The digest and size are worked out from the very bytes the server will send, so the updater's
// checksum test passes. Name and content go in unescaped, so the name must not hold XML special
// characters.
std::string entry(const std::string& name, const std::string& content) {
    return "<file name=\"" + name + "\" md5=\"" + rt::md5Hex(content) + "\" size=\"" + std::to_string(content.size()) +
           "\"/>";
}

// Loads a module address and gives "complete", or the error event's text.
std::string load(rt::EventLoop& loop, const std::string& url) {
    auto loader = std::make_shared<rt::Loader>();
    // Stays empty until one of the listeners fires, which is what the pump below waits for. An
    // empty result therefore means that no event with a text arrived before the pumping ended.
    std::string outcome;
    loader->contentLoaderInfo()->addEventListener(rt::Event::COMPLETE, [&](rt::Event&) { outcome = "complete"; });
    for (const char* type : {rt::ErrorEvent::IO_ERROR, rt::ErrorEvent::SECURITY_ERROR})
        loader->contentLoaderInfo()->addEventListener(type, [&](rt::Event& e) {
            auto* err = e.as<rt::ErrorEvent>();
            outcome = err ? err->text : "error";
        });
    loader->load(url, rt::LoaderContext{});
    rt::test::pumpUntil(loop, [&] { return !outcome.empty(); });
    return outcome;
}

TEST(DailyLevelModules, DownloadedFilesAreFoundFirstAndLoadOnlyWithCompiledInCode) {
    rt::test::ScriptedServer server;
    testing::TempStorage storage;
    testing::NetworkRuntime runtime;
    // The address must be in place before the updater starts, since start() is given just the name
    // "murn" and no server.
    ASSERT_TRUE(qvgamewrapper::ServiceAddresses::load("<application><services><gameData>" + server.base() +
                                                      "</gameData></services></application>"));
    // The application's data bundle; the second module names one it does not have.
    rt::CodeBundleRegistry::add("dailyData", [](rt::ModuleScope& scope) {
        // The name must equal the descriptor's rootClass, "Levels", for the module to find its
        // root in this bundle.
        scope.domain()->define(std::make_shared<rt::ClassObject>("Levels", [](const rt::ValueList&) {
            return rt::Instance{std::make_shared<rt::DynamicObject>(), std::make_shared<rt::Sprite>()};
        }));
    });

    // Both archives are well formed and differ in the bundle they name. The second is downloaded
    // and stored like the first, so its failure can come from loading alone.
    const std::string levels = moduleFile("dailyData", "<level day=\"2\"/>");
    const std::string foreign = moduleFile("downloadedPlugin", "<level/>");
    server.reply("/daily_level/murn/",
                 "<files>" + entry("levels.mod", levels) + entry("plugin.mod", foreign) +
                     entry("sub/lvl.xml", "<level/>") + "</files>");
    server.reply("/daily_level/murn/sub/lvl.xml", "<level/>");
    server.reply("/daily_level/murn/levels.mod", levels);
    server.reply("/daily_level/murn/plugin.mod", foreign);

    auto stage = std::make_shared<rt::Stage>();
    int completions = 0;
    // No file store is passed, so the updater uses its default one. The files must land in the
    // current application folders, where getFilePath looks for them.
    DailyLevelUpdater::start(*stage, "murn", [&] { ++completions; });
    ASSERT_TRUE(rt::test::pumpUntil(runtime.loop, [&] { return completions == 1; }));

    // With a stored copy present the lookup gives its storage address and not the bare name.
    const std::string url = qvgamewrapper::FileStorage::getFilePath("levels.mod");
    EXPECT_EQ(url, rt::AppFolders::current().storageUrl("levels.mod"));
    EXPECT_EQ(load(runtime.loop, url), "complete");

    const std::string pluginUrl = qvgamewrapper::FileStorage::getFilePath("plugin.mod");
    EXPECT_EQ(pluginUrl, rt::AppFolders::current().storageUrl("plugin.mod"));
    // The downloaded file was found, but its bundle is not registered, so loading ends in an error
    // that names the bundle.
    EXPECT_NE(load(runtime.loop, pluginUrl).find("needs the code bundle \"downloadedPlugin\", which this application does not have"),
              std::string::npos);

    // A name with a folder is stored in that folder, where the flattening lookup never looks.
    EXPECT_TRUE(storage.exists("sub/lvl.xml"));
    // Getting the name back unchanged means that the lookup found no stored copy, although the
    // file exists in its subfolder.
    EXPECT_EQ(qvgamewrapper::FileStorage::getFilePath("sub/lvl.xml"), "sub/lvl.xml");

    for (int i = 0; i < 3; ++i) runtime.loop.runFrame();
    // The bundle registry and the service addresses are shared by the whole process, so both are
    // put back for the tests that follow.
    rt::CodeBundleRegistry::remove("dailyData");
    qvgamewrapper::ServiceAddresses::reset();
}

}  // namespace
}  // namespace services
