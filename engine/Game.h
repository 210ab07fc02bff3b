#pragma once
#include <memory>

#include "engine/GameStatsClient.h"
#include "runtime/display/Sprite.h"
#include "runtime/events/EventDispatcher.h"

namespace lumora {

class ModuleEnvironment;

// The game module's root display object. Made, it parses the embedded definition, fills the
// library with the preloader's files and makes the bridge plug-in; placed on the stage, it runs
// the first initiation and shows the startup menu, then steps through its frame chain: the view
// port appears, all triggers load, and "gameLoadedPercent" follows the module's load until the
// player is made and "GAMELOADED" is raised. Only the root is scaled to the stage.
class Game : public rt::Sprite {
public:
    // The stats client is optional: without one, or with settings that are not all given (the
    // build's by default), no stats call is made.
    static std::shared_ptr<Game> create(std::shared_ptr<ModuleEnvironment> module,
                                        std::shared_ptr<GameStatsClient> stats = nullptr,
                                        GameStatsClient::Settings statsSettings = GameStatsClient::buildSettings());
    ~Game() override;

    bool alreadyStarted = false;

    // Scales the root to the stage: stage size / game size on each axis.
    void resizeMe();
    // Which step of the frame chain runs at the next frame (1, 2, 3), 0 when it is not armed.
    int frameStep() const { return step_; }

private:
    Game(std::shared_ptr<ModuleEnvironment> module, std::shared_ptr<GameStatsClient> stats,
         GameStatsClient::Settings statsSettings);
    void construct();
    void showPreloader();
    void sendStats();
    void onFrame();
    void progressStep();
    void init();

    std::shared_ptr<ModuleEnvironment> module_;
    std::shared_ptr<GameStatsClient> stats_;
    GameStatsClient::Settings statsSettings_;
    bool preloaderShown_ = false;
    int step_ = 0;
    rt::ListenerHandle addedListener_{};
    rt::ListenerHandle frameListener_{};
    rt::ListenerHandle resizeListener_{};
};

}  // namespace lumora
