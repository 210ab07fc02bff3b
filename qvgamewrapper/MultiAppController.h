#pragma once
#include <memory>
#include <string>
#include <vector>

#include "qvgamewrapper/AppController.h"
#include "runtime/core/Timer.h"

namespace rt {
class DisplayObjectContainer;
class Loader;
}  // namespace rt

namespace qvgamewrapper {

class WebViewReviews;
namespace ui {
class ICommand;
}

// Combo mode: several games behind a front end, the combo picker. The picker is a designer-made
// display module whose children get their behaviour from their names alone ("btn_loadgame_x",
// "content_ad300x250_x", "page_2", ...). start() waits half a second, optionally runs the daily
// level download, then loads the picker at stage index 0 and walks its display tree, binding
// buttons, making the house advert box, the news view and the player-name field. A load-game
// button starts a game through the game host and hides the picker; when the game quits it is
// shut down and the picker comes back instead of the application ending.
class MultiAppController : public AppController {
public:
    static constexpr double START_DELAY_MS = 500;
    static constexpr const char* PICKER_FILE = "combopicker.mod";
    static constexpr const char* MODULE_EXTENSION = ".mod";
    // The named storage of the player's name, its key and the name it starts with.
    static constexpr const char* NAME_STORAGE = "sel_name";
    static constexpr const char* NAME_KEY = "name";
    static constexpr const char* DEFAULT_NAME = "Player";
    static constexpr const char* GREETING = "Welcome ";
    // The game whose daily levels are fetched before the picker starts (setting "dup").
    static constexpr const char* DAILY_LEVEL_GAME = "murn";
    // The frame the picker is drawn for.
    static constexpr double DESIGN_WIDTH = 1024;
    static constexpr double DESIGN_HEIGHT = 600;
    static constexpr const char* NEWS_PATH = "/newsfeed/";

    // The text that, typed as the player name, shows the device-id field (a build setting).
    static const std::string& revealCode();

    // Runs the daily-level download for a game name and calls `done` exactly once however it
    // ends: services::DailyLevelUpdater unless another is set (tests script their own).
    using DailyLevelDownload = std::function<void(rt::Stage& stage, const std::string& game, std::function<void()> done)>;
    static void setDailyLevelDownload(DailyLevelDownload download);

    MultiAppController(rt::Stage& stage, const rt::Rectangle& screenRect, std::shared_ptr<AppContext> context);
    ~MultiAppController() override;

    void start() override;
    void showMoreGames(const std::string& category = "", const std::string& baseURL = "") override;
    void closeMoreGames() override;
    void showMoreGamesCategory(const std::string& category);
    // The more-games screen on the alternative pages the game host also opens.
    void showMorePocketChangeGames();
    void hidePicker();
    void showPicker();
    void shutDownAd();
    void showPageNumber(const std::string& number);
    void onOpenAppPurchasePage(const std::string& packageId);

    // What the picker holds now (tests and the console).
    const std::shared_ptr<rt::Loader>& comboPickerLoader() const { return comboPickerLoader_; }
    const std::shared_ptr<rt::DisplayObjectContainer>& comboPicker() const { return comboPicker_; }
    const std::shared_ptr<rt::DisplayObjectContainer>& currentPage() const { return currentPage_; }
    bool showingAd() const { return showingAd_; }
    bool showingReview() const { return showingReview_; }
    const std::shared_ptr<seams::IInGameAd>& pickerAd() const { return inGameAd_; }
    const std::unique_ptr<WebViewReviews>& webViewReview() const { return webViewReview_; }
    const std::string& combiPickerStageState() const { return combiPickerStageState_; }
    const std::string& playerName() const { return playerName_; }
    const std::shared_ptr<rt::TextField>& playerNameField() const { return playerNameField_; }
    const std::shared_ptr<rt::TextField>& deviceIdField() const { return deviceIdField_; }
    bool pickerOnStage() const;

protected:
    void onMainKeyDown(rt::KeyboardEvent& event) override;
    void onGameQuit() override;

private:
    void startItUp();
    void pickerLoaded();
    void pickerFailed(const std::string& reason);
    void placePicker(rt::Stage& stage);
    void parseChildren(rt::DisplayObjectContainer& container);
    void handleChild(const std::shared_ptr<rt::DisplayObject>& child, rt::DisplayObjectContainer& walked);
    void handleContent(const std::vector<std::string>& parts, const rt::DisplayObject& child,
                       const rt::DisplayObjectContainer& walked);
    void handleButton(const std::vector<std::string>& parts, const std::shared_ptr<rt::DisplayObject>& child);
    void bindTap(const std::shared_ptr<rt::DisplayObject>& child, const std::string& label, std::function<void()> run);
    void makeAdBox(const std::string& id, const rt::DisplayObject& child);
    void openNewsView(const std::string& feed, const rt::DisplayObject& child, bool containerVisible);
    void setUpPlayerNameField(const std::shared_ptr<rt::TextField>& field);
    void setUpDeviceIdField(const std::shared_ptr<rt::TextField>& field);
    void playerNameChanged();
    void playerNameLeft();
    void storePlayerName();
    bool isRevealCode(const std::string& text) const;
    void showNextPickerAd();

    rt::Timer waitTimer_;
    std::shared_ptr<rt::Loader> comboPickerLoader_;
    std::shared_ptr<rt::DisplayObjectContainer> comboPicker_;
    std::shared_ptr<rt::DisplayObjectContainer> currentPage_;
    std::unique_ptr<WebViewReviews> webViewReview_;
    bool showingAd_ = false;
    bool showingReview_ = false;
    std::string combiPickerStageState_;
    std::string playerName_;
    std::shared_ptr<rt::TextField> playerNameField_;
    std::shared_ptr<rt::TextField> deviceIdField_;
    std::vector<std::pair<const char*, rt::ListenerHandle>> loaderListening_;
    rt::ListenerHandle stagePressListener_;
    std::shared_ptr<int> pickerAlive_ = std::make_shared<int>(0);
};

}  // namespace qvgamewrapper
