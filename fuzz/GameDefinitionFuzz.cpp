// A game definition run as the application runs a module: the input becomes the definition.xml
// of a module with the shipped game's manifest, plug-in files and clip buttons, loaded at the
// stage's root with every plug-in. Every picture the definition, the plug-in files or the clip
// document name is there as a plain placeholder, so items have a size and take clicks. The
// game goes through both initiations, its triggers load and decode (complex codes, or the
// element form under newSystem="true"), it plays frames and takes clicks on what it shows, and
// then it is stopped and released.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "app/AppOptions.h"
#include "app/Environment.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/ModuleEntries.h"
#include "runtime/core/Clock.h"
#include "runtime/core/EventLoop.h"
#include "runtime/core/Trace.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/Stage.h"
#include "runtime/graphics/BitmapData.h"
#include "runtime/graphics/ImageCodec.h"
#include "runtime/modules/Loader.h"
#include "runtime/modules/ModuleScope.h"
#include "runtime/storage/SharedObjectStore.h"
#include "runtime/system/NativeApplication.h"

namespace fs = std::filesystem;

namespace {

constexpr int kStageWidth = 1024;
constexpr int kStageHeight = 600;
constexpr int kStartFrames = 8;
constexpr int kClicks = 24;
constexpr int kFramesPerClick = 3;
constexpr int kPlaceholderSide = 96;
// Placeholders made for the pictures one definition names, at most.
constexpr size_t kMaxPlaceholders = 200;

// The module's files from the source tree: path in the module, file in the tree.
const std::pair<const char*, const char*> kModuleFiles[] = {
    {"module.xml", "game/module.xml"},
    {"plugins/sorrelbyAudioManager/plugin-data.xml", "game/plugins/sorrelbyAudioManager/plugin-data.xml"},
    {"plugins/sorrelbyDurerArEdovur4/plugin-data.xml", "game/plugins/sorrelbyDurerArEdovur4/plugin-data.xml"},
};
constexpr const char* kButtonsPath = "assets/swfs/buttons.swf";
constexpr const char* kButtonsSource = "game/clips/buttons.xml";

std::vector<uint8_t> readSource(const char* path) {
    std::ifstream in(fs::path(WOB_FUZZ_SOURCE_DIR) / path, std::ios::binary);
    if (!in) wobfuzz::fail(std::string("the source file ") + path + " cannot be read");
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool endsWithPictureName(const std::string& text, size_t end) {
    for (const char* ext : {".png", ".jpg", ".jpeg"}) {
        const size_t n = std::char_traits<char>::length(ext);
        if (end >= n && text.compare(end - n, n, ext) == 0) return true;
    }
    return false;
}

// Every run of text ending in a picture's extension between quotes, tags or line ends.
std::set<std::string> picturePaths(const std::string& text) {
    std::set<std::string> paths;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        const bool cut = i == text.size() || std::string_view("\"'<>=,[]\n\r\t").find(text[i]) != std::string_view::npos;
        if (!cut) continue;
        size_t first = start, end = i;
        while (first < end && text[first] == ' ') ++first;
        while (end > first && text[end - 1] == ' ') --end;
        if (end > first && endsWithPictureName(text, end)) paths.insert(text.substr(first, end - first));
        start = i + 1;
    }
    return paths;
}

struct Placeholders {
    std::vector<uint8_t> png;
    std::vector<uint8_t> jpeg;

    Placeholders() {
        auto picture = rt::BitmapData::create(kPlaceholderSide, kPlaceholderSide, true, 0xC0E07040);
        png = rt::encodePng(*picture);
        jpeg = rt::encodeJpeg(*picture, 80);
    }
    const std::vector<uint8_t>& forPath(const std::string& path) const {
        return path.size() >= 4 && path.compare(path.size() - 4, 4, ".png") == 0 ? png : jpeg;
    }
    // Adds a placeholder entry for each picture the text names that the recipe does not hold.
    void addFor(const std::string& text, wobfuzz::ZipRecipe& recipe, std::set<std::string>& held) const {
        for (const std::string& path : picturePaths(text)) {
            if (held.size() >= kMaxPlaceholders + std::size(kModuleFiles) + 1) return;
            if (held.insert(path).second) recipe.entries.push_back(wobfuzz::ZipEntry::file(path, forPath(path), true));
        }
    }
};

const Placeholders& placeholders() {
    static const Placeholders p;
    return p;
}

// The module's fixed files, read once: the manifest, the plug-in files with their pictures and
// the buttons clip file with its pictures.
struct FixedFiles {
    wobfuzz::ZipRecipe recipe;
    std::set<std::string> held;

    FixedFiles() {
        wob::registerCodeBundles();
        // WOB_FUZZ_VERBOSE=1 shows the engine's debug and trace lines, to see what an input does.
        if (std::getenv("WOB_FUZZ_VERBOSE")) {
            auto sink = [](std::string_view text) { std::fprintf(stderr, "%.*s\n", int(text.size()), text.data()); };
            rt::Trace::setDebugSink(sink);
            rt::Trace::setTraceSink(sink);
        }
        recipe.entries.push_back(wobfuzz::ZipEntry::file("definition.xml", {}));
        held.insert("definition.xml");
        for (const auto& [path, source] : kModuleFiles) {
            std::vector<uint8_t> data = readSource(source);
            recipe.entries.push_back(wobfuzz::ZipEntry::file(path, data));
            held.insert(path);
            placeholders().addFor(std::string(data.begin(), data.end()), recipe, held);
        }
        wobfuzz::ZipRecipe buttons;
        std::set<std::string> buttonFiles;
        const std::vector<uint8_t> document = readSource(kButtonsSource);
        buttons.entries.push_back(wobfuzz::ZipEntry::file("clips.xml", document));
        placeholders().addFor(std::string(document.begin(), document.end()), buttons, buttonFiles);
        recipe.entries.push_back(wobfuzz::ZipEntry::file(kButtonsPath, buttons.build(), true));
        held.insert(kButtonsPath);
    }
};

const FixedFiles& fixedFiles() {
    static const FixedFiles files;
    return files;
}

// The centres of the visible pictures, shapes and texts on the stage, in display order.
void collectTargets(const rt::DisplayObject& object, const rt::Stage& stage, std::vector<rt::Point>& out) {
    if (!object.visible()) return;
    if (auto* container = dynamic_cast<const rt::DisplayObjectContainer*>(&object)) {
        for (int i = 0; i < container->numChildren(); ++i) collectTargets(*container->getChildAt(i), stage, out);
        return;
    }
    const rt::Rectangle r = object.getBounds(&stage);
    const rt::Point centre{r.x + r.width / 2, r.y + r.height / 2};
    if (r.width > 0 && r.height > 0 && centre.x >= 0 && centre.y >= 0 && centre.x < stage.stageWidth() &&
        centre.y < stage.stageHeight())
        out.push_back(centre);
}

// One run of the application, as a headless run sets it up: a manual clock, the loop, the
// stage and the services, with saves in the scratch folder. Nothing is left for the next run.
class Run {
public:
    Run() {
        wobfuzz::clearScratchFolder();
        rt::NativeApplication::setInstance(std::make_shared<rt::NativeApplication>());
        rt::EventLoop::setCurrent(&loop_);
        stage_->setWindowSize(kStageWidth, kStageHeight);
        stage_->attachTo(loop_);
        wob::AppOptions options;
        options.headless = true;
        options.storageDir = (wobfuzz::scratchFolder() / "storage").string();
        services_ = std::make_unique<wob::AppServices>(options, loop_, clock_, messages_);
    }
    ~Run() {
        stage_->detach();
        services_.reset();
        rt::SharedObjectStore::setCurrent(nullptr);
        rt::EventLoop::setCurrent(nullptr);
        rt::NativeApplication::setInstance(nullptr);
    }

    rt::Stage& stage() { return *stage_; }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            loop_.runFrame();
            clock_.advance(1000.0 / loop_.frameRate());
        }
    }

private:
    rt::ManualClock clock_;
    rt::EventLoop loop_{clock_};
    std::shared_ptr<rt::Stage> stage_ = std::make_shared<rt::Stage>();
    std::ostringstream messages_;
    std::unique_ptr<wob::AppServices> services_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FixedFiles& fixed = fixedFiles();
    wobfuzz::ZipRecipe module = fixed.recipe;
    std::set<std::string> held = fixed.held;
    const std::string definition(reinterpret_cast<const char*>(data), size);
    module.entries.front().data.assign(data, data + size);
    placeholders().addFor(definition, module, held);

    Run run;
    auto loader = std::make_shared<rt::Loader>();
    run.stage().addChild(loader);
    loader->loadBytes(module.build(), rt::LoaderContext{}, "fuzz.mod");
    run.frames(kStartFrames);
    // Clicks on what the game shows, a different thing each time.
    for (int i = 0; i < kClicks; ++i) {
        std::vector<rt::Point> targets;
        collectTargets(run.stage(), run.stage(), targets);
        if (targets.empty()) break;
        const rt::Point p = targets[(static_cast<size_t>(i) * 7 + 3) % targets.size()];
        run.stage().pointerMove(p.x, p.y);
        run.stage().pointerDown(p.x, p.y);
        run.stage().pointerUp(p.x, p.y);
        run.frames(kFramesPerClick);
    }
    loader->unloadAndStop();
    run.stage().removeChild(loader.get());
    loader.reset();
    run.frames(1);
    rt::ModuleScope::releaseNow();
    return 0;
}
