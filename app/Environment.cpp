#include "app/Environment.h"

#include <ostream>

#include "engine/module/GameBundle.h"
#include "plugins/DurerArEdovur4/Setup.h"
#include "plugins/DurerArEdovur4/scene/SceneMaker.h"
#include "plugins/DurerArEdovur4/special/MainGameDisplaySpecial.h"
#include "plugins/QVGameAPIPlugin/Setup.h"
#include "plugins/ScreenShot/Setup.h"
#include "plugins/sorrelbyAudioManager/Setup.h"
#include "qvgamewrapper/InGameAdFactory.h"
#include "qvgamewrapper/WrapperBundle.h"
#include "qvgamewrapper/assets/AssetBundle.h"
#include "runtime/clips/ClipBundle.h"
#include "runtime/modules/CodeBundleRegistry.h"
#include "runtime/modules/Loader.h"
#include "runtime/modules/RootModule.h"
#include "runtime/net/HttpClient.h"
#include "runtime/sound/NullAudioOutput.h"
#include "runtime/sound/SoundMixer.h"
#include "runtime/storage/AppFolders.h"
#include "runtime/storage/SharedObjectStore.h"
#include "runtime/system/SystemPorts.h"

namespace wob {

void registerCodeBundles() {
    static bool done = false;
    if (done) return;
    done = true;
    lumora::GameBundle::registerBundle();
    // The host: the application's root, which loads the game module.
    qvgamewrapper::WrapperBundle::registerBundle();
    // Asset modules: the pictures, documents and fonts of the host's overlays, with no code.
    qvgamewrapper::assets::AssetBundle::registerBundle();
    // Display modules made of clips only: the reward overlays and other designer-made screens.
    rt::ClipBundle::registerBundle();
    // The house advert boxes the game host makes, behind their seam.
    qvgamewrapper::InGameAdFactory::install();
    // The game's plug-ins, made by the engine's start-up when the game asks for them.
    lumora::bridge::Setup::install();
    lumora::screenshot::Setup::install();
    lumora::audio::Setup::install();
    lumora::dressup::Setup::install();
    // The scene maker and the special dolls supply their parts to the dress-up plug-in.
    lumora::dressup::SceneMaker::install();
    lumora::dressup::MainGameDisplaySpecial::install();
}

AppServices::AppServices(const AppOptions& options, rt::EventLoop& loop, const rt::Clock& clock,
                         std::ostream& messages) {
    if (!options.storageDir.empty()) {
        rt::AppFolders::setCurrent(rt::AppFolders::current().withStorage(options.storageDir));
        rt::SharedObjectStore::setCurrent(nullptr);  // the store follows the new folder
    }
    const rt::AppFolders& folders = rt::AppFolders::current();
    if (!folders.ensureStorage())
        messages << "wobbleton: the storage folder " << folders.storage() << " cannot be created; saves will fail\n";

    if (!options.descriptorFile.empty()) {
        packagedDescriptor_ = rt::ApplicationDescriptor::current();
        std::string error;
        rt::ApplicationDescriptor::setCurrent(packagedDescriptor_->withSettingsOf(options.descriptorFile, &error));
        if (!error.empty()) messages << "wobbleton: " << error << '\n';
    }

    http_ = std::make_unique<rt::HttpClient>(loop);
    rt::HttpClient::setCurrent(http_.get());

    if (options.headless) {
        mixer_ = std::make_unique<rt::SoundMixer>(loop, std::make_unique<rt::NullAudioOutput>(clock));
        rt::SystemPorts::setLinkOpener(std::make_shared<rt::RecordingLinkOpener>());
        rt::SystemPorts::setPhotoLibrary(
            std::make_shared<rt::FolderPhotoLibrary>(loop, (folders.storage() / "pictures").string(), "Wobbleton"));
    } else {
        mixer_ = std::make_unique<rt::SoundMixer>(loop, rt::SoundMixer::defaultOutput(clock));
        rt::SystemPorts::installDesktop(loop, folders.storage().string());
    }
    rt::SoundMixer::setCurrent(mixer_.get());
}

AppServices::~AppServices() {
    if (packagedDescriptor_) rt::ApplicationDescriptor::setCurrent(std::move(*packagedDescriptor_));
    rt::SystemPorts::reset();
    if (rt::SoundMixer::current() == mixer_.get()) rt::SoundMixer::setCurrent(nullptr);
    if (rt::HttpClient::current() == http_.get()) rt::HttpClient::setCurrent(nullptr);
}

std::shared_ptr<rt::Loader> startRootModule(const AppOptions& options, rt::Stage& stage, rt::EventLoop& loop,
                                            std::ostream& messages, std::function<void()> failed) {
    registerCodeBundles();
    auto cannotRun = [&messages, failed](const std::string& why) {
        messages << "wobbleton: " << why << '\n';
        if (failed) failed();
    };
    std::string error;
    auto loader = rt::loadModuleAsRoot(stage, loop, options.moduleFile, &error, cannotRun);
    if (loader) return loader;
    if (options.moduleFile.empty() && error == rt::RootModule::kNothingPackaged)
        messages << "wobbleton: " << error << '\n';
    else
        cannotRun(error);
    return nullptr;
}

}  // namespace wob
