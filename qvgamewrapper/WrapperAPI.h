#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/dynamic/MemberTable.h"
#include "runtime/dynamic/Value.h"

namespace rt {
class BitmapData;
}

namespace services {
class IGameServicesAPI;
}

namespace qvgamewrapper {

class AppContext;
class WrapperAPIHost;

// The game host's public members: the game-state fan-out, full-screen adverts, other apps'
// store pages, game services, the coins and game-data clients, rewarded videos, package
// checks, sharing, local notifications, tracking, file and config lookups, and members that
// do nothing. The game reaches exactly these members by name through memberTable(); the rest
// of the host calls them directly. On the desktop context adverts, leaderboards, scores and
// achievements show a test message instead of reaching an ad manager or the game services.
class WrapperAPI {
public:
    static constexpr const char* kDesktopPlatform = "desktop";
    // The config variable that carries the desktop test message to the overlays.
    static constexpr const char* kTestingMessage = "testingMessage";
    // The overlay location looked through for the test message.
    static constexpr const char* kMessageLocation = "message";
    static constexpr const char* kMainMenuAutoAd = "main_menu_auto_ad";
    static constexpr const char* kNoGameServices = "none";
    static constexpr const char* kUnknownDevice = "Unknown";
    static constexpr const char* kGuest = "Guest";
    // The internal package list's first entry.
    static constexpr const char* kEmptyPackage = "empty";
    // A device listing this package also counts as having its older spelling.
    static constexpr const char* kPackageAlias = "air.com.quorvane.gleefullotter";
    static constexpr const char* kPackageAliasTarget = "air.com.quorvane.gleefulotter";
    static constexpr int kLocalNotificationId = 100;

    explicit WrapperAPI(WrapperAPIHost& host);
    ~WrapperAPI();
    WrapperAPI(const WrapperAPI&) = delete;
    WrapperAPI& operator=(const WrapperAPI&) = delete;

    // The object the game holds as its wrapper API: exactly the members below, by name, with
    // arguments and results as dynamic values. It answers nothing once this object is gone.
    std::shared_ptr<rt::MemberTable> memberTable() const { return table_; }

    // True means the installed-package list is read again on the next package query; the app
    // controller sets it on every pause.
    bool checkForPackages = true;
    // True once the device shared object has answered or gone offline.
    bool dsoReady = false;
    // Starts with "empty"; addFakePackageId appends.
    const std::vector<std::string>& internalPackageList() const { return internalPackages_; }

    // Game states and adverts.
    void reportGameState(const std::string& state);
    void showAdvertisement(const std::string& location = "", const std::string& extraData = "");
    void chartBoostShowInterstitial(const std::string& location = "");

    // Store pages and more games.
    void onOpenAppPurchasePage(const std::string& packageId);
    void showMorePocketChangeGames();

    // Game services; without a game-services object they do nothing.
    bool usingGameServices() const;
    std::string getGameServicesName() const;
    void displayScoreboard(const std::string& boardId);
    void hideScoreboard();
    void submitScore(const std::string& boardId, double score, const std::string& extra);
    void showAchievements();
    // Every white-space character is removed from the id first.
    void grantAchievement(const std::string& achievementId);
    bool hasAchievement(const std::string& achievementId);

    // Coins and game data. Callbacks are the game's function values, or none.
    void coinsInit(const std::string& coinsAppId, int32_t coinsGameId);
    bool coinsGetLoggedIn() const;
    std::string coinsGetUsername() const;
    void coinsGrant(const std::string& currency, int32_t amount, const std::string& reason, const std::string& trigger,
                    const rt::Value& onSuccess = {}, const rt::Value& onFailure = {});
    void coinsSpend(const std::string& currency, int32_t amount, const std::string& reason, const std::string& trigger,
                    const rt::Value& onSuccess = {}, const rt::Value& onFailure = {});
    void gamedataSubscribeEmail(const std::string& email, const std::string& name = "", const rt::Value& onSuccess = {},
                                const rt::Value& onFailure = {});
    void gamedataLogStat(int32_t stat, const std::string& data = "", const rt::Value& onSuccess = {},
                         const rt::Value& onFailure = {});

    // Rewarded videos, handed to the rewarded-video manager; without one nothing happens and
    // the availability queries answer false.
    void requestRewardedVideo();
    void requestRewardedVideoFiltered(const std::string& videoType, const std::optional<std::string>& filterName);
    bool isRewardedVideoAvailable(const std::string& videoType = "replace", const std::string& videoTitle = "replace",
                                  const std::string& bonusOffer = "replace",
                                  const std::string& bonusConfirmation = "replace");
    bool isRewardedVideoAvailableFiltered(const std::string& videoType, const std::optional<std::string>& filterName);
    void customOptIn(bool optIn);
    void customOptInFiltered(bool optIn, const std::optional<std::string>& filterName);
    void listenForCurrencyEvent(const rt::Value& currencyFunction);
    void showCurrencyOffer();
    void supplyRewardUI(const rt::Value& showFunction);

    // Device, files, sharing and tracking.
    std::string getDeviceId() const;
    std::string getFilePath(const std::string& name) const;
    std::optional<std::string> getConfigVariable(const std::string& name) const;
    bool isPackageInstalled(const std::string& appId);
    void addFakePackageId(const std::string& appId);
    void scheduleLocalNotification(double seconds, const std::string& title, const std::string& message);
    void shareImage(std::shared_ptr<rt::BitmapData> picture, const std::string& title, const std::string& message);
    void shareText(const std::string& title, const std::string& message);
    // `params` is an object of names and values.
    void logEvent(const std::string& eventName, const rt::Value& params);
    void onDSOReady();
    void onDSOFailed();

private:
    void buildMemberTable();
    // A log line and the same debug line.
    void logAndDebug(const std::string& text);
    bool onDesktop() const;
    // The desktop's stand-in for an advert, leaderboard, score or achievement.
    void showTestMessage(const std::string& text);
    std::shared_ptr<services::IGameServicesAPI> gameServices() const;
    // The package list a query looks in (see isPackageInstalled).
    const std::vector<std::string>& packageList();

    WrapperAPIHost& host_;
    std::shared_ptr<rt::MemberTable> table_;
    std::vector<std::string> internalPackages_{kEmptyPackage};
    std::optional<std::vector<std::string>> installedPackages_;
    std::string coinsAppId_;
    int32_t coinsGameId_ = 0;
};

}  // namespace qvgamewrapper
