#include "tests/app/support/RewardTestGame.h"

#include <zip.h>

#include <fstream>
#include <memory>
#include <stdexcept>

#include "qvgamewrapper/GameWrapper.h"
#include "runtime/graphics/Graphics.h"
#include "runtime/display/Sprite.h"
#include "runtime/dynamic/ClassObject.h"
#include "runtime/dynamic/MemberTable.h"
#include "runtime/events/Event.h"
#include "runtime/modules/ApplicationDomain.h"
#include "runtime/modules/CodeBundleRegistry.h"
#include "runtime/modules/ModuleScope.h"

namespace wob::apptest {

namespace {

// The root: a pale field over the design frame with a darker "play" block in the middle.
class RewardGameRoot final : public rt::Sprite {
public:
    // The block spans 412 to 612 by 250 to 350, so its middle is 512,300, the centre of the frame.
    // It is only painted: the listener sits on the whole sprite, not on the block.
    explicit RewardGameRoot(std::shared_ptr<rt::ClassObject> bridge) : bridge_(std::move(bridge)) {
        rt::Graphics& g = graphics();
        g.beginFill(0xCDE7F0, 1);
        g.drawRect(0, 0, RewardTestGame::kWidth, RewardTestGame::kHeight);
        g.endFill();
        g.beginFill(0x2E6F8E, 1);
        g.drawRect(412, 250, 200, 100);
        g.endFill();
        addEventListener(rt::MouseEvent::CLICK, [this](rt::Event&) { askForVideo(); });
    }

private:
    void askForVideo() {
        // Read anew on each click, because "wrapperAPI" is declared without a value and gets one
        // only once the host has bound the game.
        std::shared_ptr<rt::Object> host = bridge_->get("wrapperAPI").object();
        if (!host) {
            RewardTestGame::calls().push_back("no host");
            return;
        }
        // The answer is only logged; the request follows even after "available:false". "requested"
        // is noted after the call returns, so it also shows that the host came back from it.
        rt::Value available = host->call("isRewardedVideoAvailable", {rt::Value(RewardTestGame::videoType())});
        RewardTestGame::calls().push_back("available:" + available.toText());
        host->call("requestRewardedVideo", {});
        RewardTestGame::calls().push_back("requested");
    }

    std::shared_ptr<rt::ClassObject> bridge_;
};

std::shared_ptr<rt::ClassObject> makeBridge() {
    auto bridge = std::make_shared<rt::ClassObject>(qvgamewrapper::GameWrapper::API_CLASS_NAME);
    auto config = std::make_shared<rt::MemberTable>();
    config->field("showQuitButtons", rt::Value(false))
        .field("showMoreGamesButtons", rt::Value(false))
        .field("showLeaderboardButtons", rt::Value(false));
    bridge->field("platform", rt::Value(""))
        .field("playerName", rt::Value("NotSet"))
        .field("wrapperAPI")
        .field("config", rt::Value(std::static_pointer_cast<rt::Object>(config)))
        .field("gameHandlesBackButton", rt::Value(false));
    // The callback runs inside this call, so the host hears "qvGameReady", the game id and an
    // empty list before __containerReady returns. Without a function as first argument nothing is
    // sent.
    bridge->method("__containerReady", [](const rt::ValueList& args) {
        if (!args.empty() && args[0].isFunction())
            args[0]({rt::Value("qvGameReady"), rt::Value(RewardTestGame::kGameId), rt::Value(rt::ValueList{})});
        return rt::Value();
    });
    // Keeps just the first argument, the message's name. A message without arguments is logged as
    // an empty text, so the log still has one entry per message.
    bridge->method("__onContainerMessage", [](const rt::ValueList& args) {
        RewardTestGame::messages().push_back(args.empty() ? std::string() : args[0].toText());
        return rt::Value();
    });
    bridge->method("__dispose", [](const rt::ValueList&) { return rt::Value(); });
    return bridge;
}

// The domain and the root's factory share one bridge object. With a second one, the root would
// look for the host in a "wrapperAPI" nobody had written to.
void installGame(rt::ModuleScope& scope) {
    auto bridge = makeBridge();
    scope.domain()->define(bridge);
    // Cleared before the check, so a load without the framework can't leave a test looking at the
    // root of an earlier load.
    RewardTestGame::gpuRoot().reset();
    if (RewardTestGame::withGpuFramework()) {
        auto root = std::make_shared<rt::MemberTable>();
        root->field("touchable", rt::Value(true));
        auto current = std::make_shared<rt::MemberTable>();
        current->field("root", rt::Value(std::static_pointer_cast<rt::Object>(root)));
        auto framework = std::make_shared<rt::ClassObject>(qvgamewrapper::GameWrapper::GPU_FRAMEWORK_CLASS_NAME);
        framework->field("current", rt::Value(std::static_pointer_cast<rt::Object>(current)));
        scope.domain()->define(framework);
        // The same table the framework class leads to by current and root, not a copy: a
        // "touchable" switched by the host shows up here directly.
        RewardTestGame::gpuRoot() = root;
    }
    scope.domain()->define(std::make_shared<rt::ClassObject>(RewardTestGame::kRootClass, [bridge](const rt::ValueList&) {
        return rt::Instance{nullptr, std::make_shared<RewardGameRoot>(bridge)};
    }));
}

}  // namespace

// This and the accessors below hand out references to function-local statics, so callers change
// the state by assigning to the result, and it lasts from one test to the next until something
// resets it.
bool& RewardTestGame::withGpuFramework() {
    static bool with = false;
    return with;
}
std::shared_ptr<rt::MemberTable>& RewardTestGame::gpuRoot() {
    static std::shared_ptr<rt::MemberTable> root;
    return root;
}

std::string& RewardTestGame::videoType() {
    static std::string type = "achievement";
    return type;
}
std::vector<std::string>& RewardTestGame::messages() {
    static std::vector<std::string> seen;
    return seen;
}
std::vector<std::string>& RewardTestGame::calls() {
    static std::vector<std::string> seen;
    return seen;
}

void RewardTestGame::install() {
    rt::CodeBundleRegistry::add(kBundle, installGame);
    videoType() = "achievement";
    withGpuFramework() = false;
    gpuRoot().reset();
    messages().clear();
    calls().clear();
}

// Leaves the logs, the video type and the framework switch as they are; install resets those.
void RewardTestGame::uninstall() {
    rt::CodeBundleRegistry::remove(kBundle);
    gpuRoot().reset();
}

void RewardTestGame::write(const std::filesystem::path& file) {
    writeModuleFile(file, {{"module.xml", "<module width=\"" + std::to_string(kWidth) + "\" height=\"" +
                                              std::to_string(kHeight) + "\" frameRate=\"30\" rootClass=\"" +
                                              kRootClass + "\" bundle=\"" + kBundle + "\"/>"}});
}

// Replaces a file already at this path. Throws std::runtime_error when the archive can't be
// opened, filled or finished.
void writeModuleFile(const std::filesystem::path& file, const std::map<std::string, std::string>& entries) {
    int err = 0;
    zip_t* z = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z) throw std::runtime_error("cannot write the module " + file.string());
    for (const auto& [name, content] : entries) {
        // The last argument 0 leaves the buffer with the caller, and libzip reads it only in
        // zip_close. The loop therefore has to refer to the map's own strings; a copy made per
        // round would be gone by then.
        zip_source_t* src = zip_source_buffer(z, content.data(), content.size(), 0);
        if (!src || zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
            zip_discard(z);
            throw std::runtime_error("cannot add " + name + " to " + file.string());
        }
    }
    if (zip_close(z) != 0) throw std::runtime_error("cannot finish the module " + file.string());
}

}  // namespace wob::apptest
