#pragma once
#include <cstdint>
#include <iosfwd>
#include <memory>

#include "app/AppOptions.h"
#include "runtime/core/Clock.h"
#include "runtime/core/EventLoop.h"

namespace rt {
class Backend;
class HeadlessBackend;
class InputScript;
class Loader;
class RandomSource;
class Renderer;
class Stage;
}  // namespace rt

namespace wob {

class AppServices;

// Runs the application: a stage the size of the window, the loop, the renderer and a backend.
// Windowed runs take time from the system clock, draw from a freshly seeded random source and
// wait for each frame at the stage's frame rate; headless runs go frame after frame on a manual
// clock advanced by one frame period each and draw from one fixed seed, so a run with the same
// options and input always gives the same frames and files. Errors always reach `messages`;
// debug and trace output only with --verbose. A root module that cannot run ends the run with
// exit status 1.
class AppRunner {
public:
    static constexpr const char* kTitle = "Wobbleton Stables";
    static constexpr uint64_t kHeadlessSeed = 20140305;

    // Messages for the user (bad input lines, failures) go to `messages`.
    AppRunner(AppOptions options, std::ostream& messages);
    ~AppRunner();
    AppRunner(const AppRunner&) = delete;
    AppRunner& operator=(const AppRunner&) = delete;

    // Makes the stage and opens the backend (the headless one or a window, as the options say).
    // Returns false with a message when that fails.
    bool start();
    // The same with a given backend (tests hand in their own).
    bool start(std::unique_ptr<rt::Backend> backend);
    // One frame: input, the loop's frame, rendering and presenting, then the wait for the next
    // frame. Returns false once the run is over (frame limit reached or the loop asked to stop).
    bool step();
    // Writes the screenshot if one was asked for and closes the backend; returns the exit code.
    int finish();
    // start(), step() until done, finish().
    int run();

    rt::Stage& stage() { return *stage_; }
    rt::EventLoop& loop() { return *loop_; }
    rt::Renderer& renderer() { return *renderer_; }
    // The headless backend when that is the one in use, else none.
    rt::HeadlessBackend* headless() const { return headless_; }
    // The backend in use once started.
    rt::Backend* backend() const { return backend_.get(); }
    const AppOptions& options() const { return options_; }

private:
    // The script of --input, its bad lines reported; empty without one or when it cannot be read.
    rt::InputScript readInputScript();
    std::unique_ptr<rt::Backend> makeBackend();
    bool writeScreenshot();

    AppOptions options_;
    std::ostream& messages_;
    long frameLimit_ = 0;  // 0: no limit
    std::unique_ptr<rt::Clock> clock_;
    rt::ManualClock* manualClock_ = nullptr;
    std::unique_ptr<rt::RandomSource> random_;
    std::unique_ptr<rt::EventLoop> loop_;
    std::shared_ptr<rt::Stage> stage_;
    std::unique_ptr<rt::Renderer> renderer_;
    std::unique_ptr<rt::Backend> backend_;
    rt::HeadlessBackend* headless_ = nullptr;
    std::unique_ptr<AppServices> services_;
    std::shared_ptr<rt::Loader> root_;  // the module running as the application's root
    bool rootFailed_ = false;           // the root module could not run: the run ends
    bool sinksSet_ = false;
    bool started_ = false;
};

}  // namespace wob
