#pragma once
#include <optional>
#include <string>

#include "runtime/dynamic/Value.h"
#include "services/extensions/ServiceFront.h"

// The fronts of the platform's game, rewards, push and lock-screen services: one per service,
// each turning one operation into one call. Without the extension every question answers
// "not supported" (false, 0, none) and every request does nothing.
namespace services {

// An id that may be absent: absent ids reach the service as null.
inline rt::Value idValue(const std::optional<std::string>& id) { return id ? rt::Value(*id) : rt::Value::null(); }

class GooglePlayGamesExtension final : public ServiceFront {
public:
    static constexpr const char* EXTENSION_ID = "platform.googleplaygames";
    GooglePlayGamesExtension() : ServiceFront(EXTENSION_ID) {}
    bool isSupported() { return ask("isSupported"); }
    void create() { call("create"); }
    void signIn() { call("signIn"); }
    bool isSignedIn() { return ask("isSignedIn"); }
    void showLeaderboard(const std::optional<std::string>& id) { call("showLeaderboard", {idValue(id)}); }
    void showAchievements() { call("showAchievements"); }
    void submitScore(const std::optional<std::string>& id, double score) { call("submitScore", {idValue(id), score}); }
    void unlockAchievement(const std::optional<std::string>& id) { call("unlockAchievement", {idValue(id)}); }
};

class SessionMExtension final : public ServiceFront {
public:
    static constexpr const char* EXTENSION_ID = "platform.sessionm";
    SessionMExtension() : ServiceFront(EXTENSION_ID) {}
    bool isSupported() { return ask("isSupported"); }
    void start(const std::optional<std::string>& appId) { call("start", {idValue(appId)}); }
    std::string version() {
        std::optional<rt::Value> v = call("version");
        return v && v->isText() ? *v->text() : std::string();
    }
    int unclaimedAchievementCount() { return wholeNumber(call("unclaimedAchievementCount")); }
    double pointBalance() {
        std::optional<rt::Value> v = call("pointBalance");
        return v && v->isNumber() ? v->toNumber() : 0;
    }
    bool shouldShowBadge() { return ask("shouldShowBadge"); }
    // The name of the next unclaimed achievement; none when nothing is waiting.
    std::optional<std::string> unclaimedAchievement() {
        std::optional<rt::Value> v = call("unclaimedAchievement");
        if (!v || v->isNone()) return std::nullopt;
        return v->toText();
    }
    void logAction(const std::string& name) { call("logAction", {name}); }
    // "PORTAL" or "ACHIEVEMENT".
    void presentActivity(const std::string& type) { call("presentActivity", {type}); }

private:
    static int wholeNumber(const std::optional<rt::Value>& v);
};

class GameCircleExtension final : public ServiceFront {
public:
    static constexpr const char* EXTENSION_ID = "platform.gamecircle";
    GameCircleExtension() : ServiceFront(EXTENSION_ID) {}
    void create(const rt::ValueList& features) { call("create", {rt::Value(features)}); }
    void showLeaderboards() { call("showLeaderboards"); }
    void showAchievements() { call("showAchievements"); }
    void submitScore(const std::string& leaderboardId, double score) { call("submitScore", {leaderboardId, score}); }
    void submitAchievementProgress(const std::string& achievementId, double percent) {
        call("submitAchievementProgress", {achievementId, percent});
    }
};

class GameThriveExtension final : public ServiceFront {
public:
    static constexpr const char* EXTENSION_ID = "platform.gamethrive";
    GameThriveExtension() : ServiceFront(EXTENSION_ID) {}
    bool isSupported() { return ask("isSupported"); }
    bool notificationsAvailable() { return ask("notificationsAvailable"); }
    void init(const std::string& appId, const std::string& senderNumber) { call("init", {appId, senderNumber, true}); }
};

class LockScreenExtension final : public ServiceFront {
public:
    static constexpr const char* EXTENSION_ID = "platform.lockscreen";
    LockScreenExtension() : ServiceFront(EXTENSION_ID) {}
    // False when the extension is missing or the call failed.
    bool init() { return installed() && call("init").has_value(); }
    void showOptIn() { call("showOptIn"); }
    void showSettings() { call("showSettings"); }
};

}  // namespace services
