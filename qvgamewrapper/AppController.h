#pragma once
#include <functional>
#include <memory>
#include <string>

#include "qvgamewrapper/GameWrapperController.h"
#include "runtime/core/Timer.h"
#include "runtime/events/EventDispatcher.h"
#include "runtime/graphics/Rectangle.h"

namespace rt {
class DisplayObject;
class KeyboardEvent;
class NativeApplication;
class Sprite;
class Stage;
class TextField;
}  // namespace rt

namespace qvgamewrapper {

class AppContext;
class GameWrapper;
namespace seams {
class IInGameAd;
class ITestHarness;
}  // namespace seams

// Turns the application's life into messages for the hosted game. The controller owns the one
// game host; it pauses the game when the application loses the focus and resumes it a quarter
// second after the focus comes back (or on a tap of the tap-to-resume frame when the context
// asks for one), routes the device back key, opens and closes the more-games screen, and
// quits. Start-up makes one controller and calls start() as its last step; subclasses decide
// what start() loads and what a quitting game ends.
//
// Everything runs on the loop's one thread. The game may call back into the controller while
// the controller calls it (a back key that makes the game quit unloads it from inside), so no
// step uses the game after handing it a message.
class AppController : public GameWrapperController {
public:
    // How long after the focus comes back the game hears that it is resumed.
    static constexpr double RESUME_DELAY_MS = 250;
    // The tap-to-resume frame: the design frame, filled white at this alpha, with a centred text.
    static constexpr double RESUME_FRAME_LONG_SIDE = 1024;
    static constexpr double RESUME_FRAME_SHORT_SIDE = 600;
    static constexpr uint32_t RESUME_FRAME_COLOR = 0xFFFFFF;
    static constexpr double RESUME_FRAME_ALPHA = 0.9;
    static constexpr double RESUME_TEXT_WIDTH = 150;
    static constexpr const char* RESUME_TEXT = "Tap to resume";
    static constexpr const char* RESUME_TEXT_FONT = "Arial";
    static constexpr double RESUME_TEXT_SIZE = 18;
    // The testing context's console command.
    static constexpr const char* SIMULATE_BACK_LABEL = "Simulate Back Button";

    // A log line: level 0 is information, any other level an error.
    using LogSink = std::function<void(const std::string& text, int level)>;

    // `screenRect` is the stage rectangle recorded at start-up. Makes the game host and
    // listens for the application's focus changes and key presses.
    AppController(rt::Stage& stage, const rt::Rectangle& screenRect, std::shared_ptr<AppContext> context);
    ~AppController() override;
    AppController(const AppController&) = delete;
    AppController& operator=(const AppController&) = delete;

    virtual void start() {}
    void loadGame(const std::string& url);
    // "GameDeactivate", the installed-package list read again on its next query, "qvwGamePausing".
    void pauseGame();
    // "GameReactivate", keep-awake, "qvwGameResumed". The focus handling does not use it.
    void resumeGame();
    // Shuts the hosted game down.
    void quitGame();
    void test() {}
    // The more-games screen: the Huale page when setting "hua" is present and its service
    // opens it, else the wrapper's own screen. `baseURL` empty: the context's own pages.
    void showMoreGames(const std::string& category = "", const std::string& baseURL = "") override;
    virtual void closeMoreGames();
    // "GameQuit", the end of the analytics session, and the application exits with 0.
    void quitApp();
    // One message to the game, dropped while none is bound.
    void notifyGame(const std::string& message);

    GameWrapper& gameWrapper() const { return *gameWrapper_; }
    const std::shared_ptr<AppContext>& context() const { return context_; }
    bool showingMoreGames() const { return showingMoreGames_; }
    bool isStageActive() const { return isStageActive_; }
    // The tap-to-resume frame once it has been made, and whether the resume delay runs.
    const std::shared_ptr<rt::Sprite>& resumeOverlaySprite() const { return resumeOverlaySprite_; }
    bool resumePending() const { return resumeTimer_.running(); }

    // The log sink; by default it writes to the trace output.
    LogSink log;

protected:
    // The device back key (other keys are ignored). A consumed key goes no further: its
    // default action, which ends the application, does not run.
    virtual void onMainKeyDown(rt::KeyboardEvent& event);
    // Passes a back key of its own to onMainKeyDown, as the testing console's button does.
    void simulateBackButton();
    void onDeactivate();
    void onActivate();
    // The tap on the tap-to-resume frame.
    void activateGame();
    // The game asked to quit.
    virtual void onGameQuit();
    // Every command of the game by name, after the game host has handled it.
    void onGameEvent(const std::string& name);
    // Each makes a fresh context of that store the controller's and the application's and
    // sends its platform to the game; with no game bound the next binding sends it.
    void setNookContext();
    void setAmazonContext();
    void setDesktopContext();

    std::weak_ptr<rt::Stage> stage_;
    rt::Rectangle screenRect_;
    std::shared_ptr<AppContext> context_;
    std::unique_ptr<GameWrapper> gameWrapper_;
    std::shared_ptr<rt::DisplayObject> moreGamesShim_;
    std::shared_ptr<seams::ITestHarness> harness_;
    // A house advert box of the controller's own, for subclasses (the combo picker); none here.
    std::shared_ptr<seams::IInGameAd> inGameAd_;

private:
    void listenToApplication();
    void switchContext(std::shared_ptr<AppContext> context);
    void resumeDelayEnded();
    void showResumeFrame(rt::Stage& stage);
    std::shared_ptr<rt::Sprite> makeResumeFrame();
    void reportGameState(const std::string& state);
    void createTestConsole();

    bool showingMoreGames_ = false;
    bool isStageActive_ = true;
    std::shared_ptr<rt::Sprite> resumeOverlaySprite_;
    std::shared_ptr<rt::TextField> messageText_;
    rt::Timer resumeTimer_;
    std::shared_ptr<rt::NativeApplication> application_;
    struct Listening {
        rt::ListenerHandle activate, deactivate, keyDown;
    } listening_;
    // Expires with the controller, so callbacks handed to others can tell.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace qvgamewrapper
