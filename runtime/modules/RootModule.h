#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace rt {

class EventLoop;
class Loader;
class Stage;

// Running a module as the application's root: a Loader is put at the bottom of the stage
// and loads the module into a fresh domain; when the load completes the stage takes the
// module's frame rate and background colour. Errors of the module's code are traced, never fatal.
struct RootModule {
    // The reason given when there is no packaged module to run.
    static constexpr const char* kNothingPackaged = "nothing is packaged";

    // Loads the module file at `path` (any file the user names). Gives the loader, or null
    // with the reason in *error when the file cannot be read. Failures found later (not a
    // module, unknown code bundle) go to onError and the trace output. `loop` becomes the
    // current loop when there is none.
    static std::shared_ptr<Loader> load(Stage& stage, EventLoop& loop, const std::filesystem::path& path,
                                        std::string* error, std::function<void(const std::string&)> onError = {});
    // Loads the packaged module the application descriptor names in initialWindow/content;
    // when it names none, or that file is not in the packaged folder, *error is
    // kNothingPackaged and null is returned.
    static std::shared_ptr<Loader> loadPackaged(Stage& stage, EventLoop& loop, std::string* error,
                                                std::function<void(const std::string&)> onError = {});
};

// The call the executable makes for `--module FILE` (file given) or without it (empty path).
// Failures found once the file is read (not a module, unknown code bundle) go to onError.
std::shared_ptr<Loader> loadModuleAsRoot(Stage& stage, EventLoop& loop, const std::filesystem::path& path,
                                         std::string* error, std::function<void(const std::string&)> onError = {});

}  // namespace rt
