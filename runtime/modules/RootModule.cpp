/*
 * Runs a module as the bottom child of the stage, either from a path the user gives or from the
 * packaged file the application descriptor names. All routes end in load(), which checks and reads
 * the file, prepares a Loader with its listeners, puts it on the stage and only then hands it the
 * bytes. Problems with the file itself come back as null with a reason; later ones arrive as error
 * events from the loader's info object.
 */
#include "runtime/modules/RootModule.h"

#include <optional>
#include <system_error>

#include "runtime/core/EventLoop.h"
#include "runtime/core/Trace.h"
#include "runtime/display/Stage.h"
#include "runtime/modules/ApplicationDescriptor.h"
#include "runtime/modules/Loader.h"
#include "runtime/storage/AppFolders.h"
#include "runtime/storage/FileStore.h"

namespace rt {

namespace fs = std::filesystem;

std::shared_ptr<Loader> RootModule::load(Stage& stage, EventLoop& loop, const fs::path& path, std::string* error,
                                         std::function<void(const std::string&)> onError) {
    // This precedes the file checks, so the loop is set even when the call then returns null.
    if (!EventLoop::current()) EventLoop::setCurrent(&loop);
    // The reader's reason goes into a local first, because the caller may pass a null `error`.
    std::string why;
    std::error_code missing;
    if (!fs::exists(path, missing)) {
        if (error) *error = "cannot run the module: there is no file " + path.string();
        return nullptr;
    }
    auto bytes = FileStore::readFile(path, &why);
    if (!bytes) {
        if (error) *error = "cannot run the module: " + why;
        return nullptr;
    }
    auto loader = std::make_shared<Loader>();
    // The listener below holds weak pointers, so being registered does not keep the stage or the
    // loader alive; if either is gone when COMPLETE comes, it does nothing.
    std::weak_ptr<Stage> weakStage = std::static_pointer_cast<Stage>(stage.shared());
    std::weak_ptr<Loader> weakLoader = loader;
    auto info = loader->contentLoaderInfo();
    info->addEventListener(Event::COMPLETE, [weakStage, weakLoader](Event&) {
        auto s = weakStage.lock();
        auto l = weakLoader.lock();
        if (!s || !l) return;
        s->setFrameRate(l->contentLoaderInfo()->frameRate());
        // The background colour is optional: a module without one leaves the stage's colour alone,
        // while the frame rate is taken in either case.
        if (auto color = l->contentLoaderInfo()->backgroundColor()) s->setColor(*color);
    });
    auto report = [onError](Event& e) {
        auto* err = e.as<ErrorEvent>();
        std::string text = err ? err->text : e.type();
        Trace::trace("The module could not run: " + text);
        if (onError) onError(text);
    };
    info->addEventListener(ErrorEvent::IO_ERROR, report);
    info->addEventListener(ErrorEvent::SECURITY_ERROR, report);
    // Index 0 puts the module beneath whatever the stage already shows.
    stage.addChildAt(loader, 0);
    std::error_code ec;
    loader->loadBytes(std::move(*bytes), {}, "file://" + fs::absolute(path, ec).lexically_normal().string());
    return loader;
}

std::shared_ptr<Loader> RootModule::loadPackaged(Stage& stage, EventLoop& loop, std::string* error,
                                                 std::function<void(const std::string&)> onError) {
    std::string name = ApplicationDescriptor::current().content();
    // The name is a packaged file name: it must stay inside the packaged folder.
    std::optional<fs::path> packaged;
    // An empty name never reaches resolve(), so `packaged` stays unset and the check below treats
    // it like a name that does not resolve.
    if (!name.empty()) packaged = AppFolders::current().packagedFiles().resolve(name);
    std::error_code ec;
    // A folder is refused here too, which load() would not do by itself since it only asks whether
    // the path exists.
    if (!packaged || !fs::is_regular_file(*packaged, ec)) {
        if (error) *error = kNothingPackaged;
        return nullptr;
    }
    return load(stage, loop, *packaged, error, std::move(onError));
}

std::shared_ptr<Loader> loadModuleAsRoot(Stage& stage, EventLoop& loop, const fs::path& path, std::string* error,
                                         std::function<void(const std::string&)> onError) {
    return path.empty() ? RootModule::loadPackaged(stage, loop, error, std::move(onError))
                        : RootModule::load(stage, loop, path, error, std::move(onError));
}

}  // namespace rt
