#include "app/Environment.h"

#include <ostream>

#include "engine/module/GameBundle.h"
#include "runtime/modules/CodeBundleRegistry.h"
#include "runtime/modules/Loader.h"
#include "runtime/modules/RootModule.h"
#include "runtime/storage/AppFolders.h"
#include "runtime/storage/SharedObjectStore.h"
#include "runtime/system/SystemPorts.h"

namespace wob {

void registerCodeBundles() {
    static bool done = false;
    if (done) return;
    done = true;
    lumora::GameBundle::registerBundle();
}

void setUpEnvironment(const AppOptions& options, rt::EventLoop& loop, std::ostream& messages) {
    if (!options.storageDir.empty()) {
        rt::AppFolders::setCurrent(rt::AppFolders::current().withStorage(options.storageDir));
        rt::SharedObjectStore::setCurrent(nullptr);  // the store follows the new folder
    }
    const rt::AppFolders& folders = rt::AppFolders::current();
    if (!folders.ensureStorage())
        messages << "wobbleton: the storage folder " << folders.storage() << " cannot be created; saves will fail\n";

    if (options.headless) {
        rt::SystemPorts::setLinkOpener(std::make_shared<rt::RecordingLinkOpener>());
        rt::SystemPorts::setPhotoLibrary(
            std::make_shared<rt::FolderPhotoLibrary>(loop, (folders.storage() / "pictures").string(), "Wobbleton"));
    } else {
        rt::SystemPorts::setLinkOpener(std::make_shared<rt::DesktopLinkOpener>());
        std::filesystem::path pictures = folders.pictures().empty() ? folders.storage() / "pictures" : folders.pictures();
        rt::SystemPorts::setPhotoLibrary(std::make_shared<rt::FolderPhotoLibrary>(loop, pictures.string(), "Wobbleton"));
    }
}

void tearDownEnvironment() { rt::SystemPorts::reset(); }

std::shared_ptr<rt::Loader> startRootModule(const AppOptions& options, rt::Stage& stage, rt::EventLoop& loop,
                                            std::ostream& messages) {
    registerCodeBundles();
    std::string error;
    auto loader = rt::loadModuleAsRoot(stage, loop, options.moduleFile, &error);
    if (!loader) messages << "wobbleton: " << error << '\n';
    return loader;
}

}  // namespace wob
