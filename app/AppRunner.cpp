/*
 * Carries one run of the application from set-up through its frames to teardown. start() builds
 * the clock, random source, loop, stage and renderer around a backend, then the services and the
 * root module, and step() pumps input and runs one loop frame, whose render hook draws and
 * presents. finish() turns the outcome into an exit code and takes things down, root before
 * services before backend. The process-wide hooks set on the way point into this object, so
 * finish() or the destructor must clear them while it still exists.
 */
#include "app/AppRunner.h"

#include "app/Environment.h"
#include "runtime/modules/Loader.h"
#include "runtime/modules/ModuleScope.h"
#include <algorithm>
#include <fstream>
#include <ostream>
#include <sstream>

#include "runtime/backends/headless/HeadlessBackend.h"
#include "runtime/backends/headless/InputScript.h"
#include "runtime/backends/sdl/SdlBackend.h"
#include "runtime/core/Random.h"
#include "runtime/core/Trace.h"
#include "runtime/display/NativeWindow.h"
#include "runtime/display/Stage.h"
#include "runtime/graphics/ImageCodec.h"
#include "runtime/render/Renderer.h"
#include "runtime/storage/AtomicWriter.h"
#include "runtime/system/NativeApplication.h"
#include "runtime/text/Clipboard.h"

namespace wob {
namespace {

// `out` is assigned only after the whole stream was read, so a failure leaves it as it was. An
// empty file counts as success: copying nothing sets the fail bit on `text`, while only the bad
// bit of `in` is tested.
bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return false;
    out = text.str();
    return true;
}

// The system clipboard as the backend provides it.
class BackendClipboard final : public rt::Clipboard {
public:
    explicit BackendClipboard(rt::Backend& backend) : backend_(backend) {}
    // The remembered text changes only once the backend has accepted the new one, so after a
    // refusal text() still gives the previous value.
    bool putText(const std::string& utf8) override {
        if (!backend_.setClipboardText(utf8)) return false;
        text_ = utf8;
        return true;
    }
    // Answers from the last text put through this object; the backend is not asked.
    std::string text() const override { return text_; }

private:
    rt::Backend& backend_;
    std::string text_;
};

}  // namespace

AppRunner::AppRunner(AppOptions options, std::ostream& messages) : options_(std::move(options)), messages_(messages) {}

AppRunner::~AppRunner() {
    // Covers a runner destroyed without finish(), which clears `started_` so that this teardown is
    // not done twice.
    if (started_) {
        root_.reset();
        services_.reset();
        rt::Clipboard::setSystem(nullptr);
        rt::NativeApplication::instance()->setIdleModeHandler(nullptr);
        rt::NativeApplication::instance()->setWindowResizeHandler(nullptr);
        rt::NativeWindow::setPort(nullptr);
        backend_->shutdown();
    }
    if (loop_ && rt::EventLoop::current() == loop_.get()) rt::EventLoop::setCurrent(nullptr);
    // The sinks capture `this` and are set before the backend opens, so they have their own flag
    // and are cleared even after a failed start.
    if (sinksSet_) {
        rt::Trace::setErrorSink(nullptr);
        rt::Trace::setDebugSink(nullptr);
        rt::Trace::setTraceSink(nullptr);
    }
}

rt::InputScript AppRunner::readInputScript() {
    rt::InputScript script;
    if (options_.inputFile.empty()) return script;
    std::string text;
    if (!readFile(options_.inputFile, text)) {
        messages_ << "wobbleton: cannot read the input file \"" << options_.inputFile << "\"; running without input\n";
        return script;
    }
    script = rt::InputScript::parse(text);
    for (const auto& e : script.errors())
        messages_ << "wobbleton: " << options_.inputFile << " line " << e.line << ": " << e.message
                  << " (line skipped)\n";
    return script;
}

std::unique_ptr<rt::Backend> AppRunner::makeBackend() {
    rt::InputScript script = readInputScript();
    if (options_.headless) return std::make_unique<rt::HeadlessBackend>(std::move(script));
    auto window = std::make_unique<rt::SdlBackend>();
    window->setInputScript(std::move(script));
    return window;
}

bool AppRunner::start() { return start(makeBackend()); }

bool AppRunner::start(std::unique_ptr<rt::Backend> backend) {
    sinksSet_ = true;
    rt::Trace::setErrorSink([this](std::string_view text) { messages_ << "wobbleton: " << text << '\n'; });
    if (options_.verbose) {
        auto sink = [this](std::string_view text) { messages_ << text << '\n'; };
        rt::Trace::setDebugSink(sink);
        rt::Trace::setTraceSink(sink);
    }
    backend_ = std::move(backend);
    // The backend's actual type decides, not the --headless option, so a backend handed in by a
    // caller also gets the clock and seed that suit it.
    headless_ = dynamic_cast<rt::HeadlessBackend*>(backend_.get());
    if (headless_) {
        auto manual = std::make_unique<rt::ManualClock>();
        manualClock_ = manual.get();
        clock_ = std::move(manual);
        random_ = std::make_unique<rt::DefaultRandom>(kHeadlessSeed);
    } else {
        clock_ = std::make_unique<rt::SystemClock>();
        random_ = std::make_unique<rt::DefaultRandom>();
    }
    loop_ = std::make_unique<rt::EventLoop>(*clock_);
    loop_->setRandom(*random_);
    rt::EventLoop::setCurrent(loop_.get());

    stage_ = std::make_shared<rt::Stage>();
    stage_->setWindowSize(options_.width, options_.height);
    stage_->attachTo(*loop_);
    renderer_ = std::make_unique<rt::Renderer>(*stage_);

    std::string error;
    // On failure `started_` stays false: step() then runs nothing, finish() returns 1 and the
    // destructor does not shut the backend down.
    if (!backend_->init(options_.width, options_.height, kTitle, error)) {
        messages_ << "wobbleton: " << error << '\n';
        return false;
    }
    started_ = true;
    rt::NativeApplication::instance()->markWindowOpened();
    rt::Clipboard::setSystem(std::make_shared<BackendClipboard>(*backend_));
    // Further windows where the backend has them; headless runs have none.
    rt::NativeWindow::setPort(backend_->nativeWindows());
    auto app = rt::NativeApplication::instance();
    if (auto* window = dynamic_cast<rt::SdlBackend*>(backend_.get())) {
        app->setIdleModeHandler([window](bool keepAwake) { window->setKeepAwake(keepAwake); });
        // The root may ask for its window size before the first frame is shown; a size given
        // on the command line wins, and headless runs keep theirs.
        if (!options_.sizeGiven)
            app->setWindowResizeHandler([this, window](int width, int height) {
                window->resizeWindow(width, height);
                stage_->setWindowSize(width, height);
            });
    }
    // Runs inside runFrame(). The present call is made even when nothing was redrawn, with the
    // renderer's existing frame.
    loop_->setRenderHook([this] {
        renderer_->renderIfChanged();
        backend_->present(renderer_->frame());
        rt::NativeApplication::instance()->markFirstFramePresented();
    });

    services_ = std::make_unique<AppServices>(options_, *loop_, *clock_, messages_);
    // The callback may fire during this call or in a later frame, so it only sets a flag. start()
    // still returns true; step() then ends the run and finish() reports 1.
    root_ = startRootModule(options_, *stage_, *loop_, messages_, [this] { rootFailed_ = true; });
    // The desktop is launched once, with no arguments passed on to the application.
    app->invoke({});

    // Zero means no limit to step(), hence the minimum of 1 below: a script whose last frame is 0
    // still gives one frame, and one ending at 120 gives 120.
    if (options_.frames)
        frameLimit_ = *options_.frames;
    else if (headless_)
        // Without a frame count a headless run lasts until its script is done.
        frameLimit_ = std::max<long>(1, headless_->script().lastFrame());
    return true;
}

bool AppRunner::step() {
    if (!started_ || rootFailed_ || loop_->stopRequested()) return false;
    // With a limit of 3, the calls that run frames 1 and 2 return true and the one that runs frame
    // 3 returns false; this test keeps a further call from running a fourth.
    if (frameLimit_ > 0 && loop_->frameCount() >= static_cast<uint64_t>(frameLimit_)) return false;
    backend_->pollInput(*stage_, *loop_);
    if (loop_->stopRequested()) return false;
    loop_->runFrame();
    // Scripted time moves by exactly one frame period without waiting, for example 40 ms at 25
    // frames per second.
    if (manualClock_)
        manualClock_->advance(1000.0 / loop_->frameRate());
    else
        backend_->waitForNextFrame(loop_->frameRate());
    if (rootFailed_ || loop_->stopRequested()) return false;
    return frameLimit_ == 0 || loop_->frameCount() < static_cast<uint64_t>(frameLimit_);
}

bool AppRunner::writeScreenshot() {
    // A run that ended before anything was drawn still gets a picture of the stage.
    if (renderer_->framesDrawn() == 0) renderer_->render();
    // Written whole or not at all: a failed write never leaves half a picture under the name.
    std::vector<uint8_t> png = rt::encodePng(renderer_->frame());
    std::string error = png.empty() ? "the frame could not be encoded" : "";
    if (error.empty() && rt::AtomicWriter().write(options_.screenshotFile, png, &error)) return true;
    messages_ << "wobbleton: screenshot not written: " << error << '\n';
    return false;
}

int AppRunner::finish() {
    if (!started_) return 1;
    int code = rootFailed_ ? 1 : 0;
    // Taken while the root is still loaded, because unloading it comes next.
    if (!options_.screenshotFile.empty() && !writeScreenshot()) code = 1;
    if (root_) root_->unloadAndStop();
    root_.reset();
    // No frame follows the run's end, so what the stopped module left for the end of a frame
    // is released here.
    rt::ModuleScope::releaseNow();
    services_.reset();
    rt::Clipboard::setSystem(nullptr);
    rt::NativeApplication::instance()->setIdleModeHandler(nullptr);
    rt::NativeApplication::instance()->setWindowResizeHandler(nullptr);
    rt::NativeWindow::setPort(nullptr);
    backend_->shutdown();
    started_ = false;
    // The application's own exit code replaces only a 0, so a failed root or screenshot still
    // yields 1.
    auto app = rt::NativeApplication::instance();
    if (app->exiting() && code == 0) code = app->exitCode();
    return code;
}

int AppRunner::run() {
    if (!start()) return 1;
    while (step()) {
    }
    return finish();
}

}  // namespace wob
