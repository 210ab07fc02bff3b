/*
 * Plays the container's side of the game API for tests. bind() finds the API class in a module's
 * domain, writes its fields and hands it the callback; from then on commands arrive through
 * onGameApiEvent(), calls by name arrive through the members of wrapper_, and messages leave
 * through notifyGame(). The game may answer a message with a command before the message call
 * returns, so these paths nest, and each notes its transcript line before it acts. apiClass_ marks
 * whether a game is bound and is cleared on shutdown.
 */
#include "tests/support/testhost/TestHost.h"

#include <algorithm>
#include <cctype>

#include "qvgameapi/QVGameAPI.h"
#include "runtime/modules/ApplicationDomain.h"

namespace testhost {

using rt::Value;
using rt::ValueList;

namespace {
// A missing argument reads as a default Value, so handlers need no length checks.
Value arg(const ValueList& args, size_t i) { return i < args.size() ? args[i] : Value(); }
}  // namespace

TestHost::TestHost(std::string platform) : platform_(std::move(platform)) {
    // The game may keep the callback longer than the host lives. The lambda holds only a weak
    // reference to alive_, which expires with the host, so a late call returns before it touches
    // `this`.
    std::weak_ptr<int> alive = alive_;
    callback_ = Value::function("onGameApiEvent", [this, alive](const ValueList& args) {
        if (alive.expired()) return Value();
        auto list = arg(args, 2).list();
        // A third argument that is not a list is passed on as an empty one.
        onGameApiEvent(arg(args, 0).toText(), arg(args, 1).toText(), list ? *list : ValueList{});
        return Value();
    });
    addMembers();
}

// Others may share wrapper_ and outlive the host, so its members are removed here.
TestHost::~TestHost() { wrapper_->removeAllMembers(); }

void TestHost::member(const std::string& name, std::function<Value(const ValueList&)> fn) {
    std::weak_ptr<int> alive = alive_;
    wrapper_->method(name, [this, alive, name, fn = std::move(fn)](const ValueList& args) {
        if (alive.expired()) return Value();
        // Noted before fn runs, so whatever the call sets off follows it: with a game bound,
        // "call:showMorePocketChangeGames" comes before "message:qvwMoreGamesShowing".
        transcript_.push_back("call:" + name);
        calls_.push_back({name, args, rt::Owners::current()});
        return fn(args);
    });
}

void TestHost::addMembers() {
    auto nothing = [](const ValueList&) { return Value(); };
    member("isPackageInstalled", [this](const ValueList& args) {
        std::string id = arg(args, 0).toText();
        // With no packages set, the list holds just "empty", so that is the one id found. An
        // installed "air.com.x" is found when asked for as "com.x", but an installed "com.x" is
        // not found as "air.com.x".
        std::vector<std::string> ids = installed_.empty() ? std::vector<std::string>{"empty"} : installed_;
        bool found = std::find(ids.begin(), ids.end(), id) != ids.end() ||
                     std::find(ids.begin(), ids.end(), "air." + id) != ids.end();
        return Value(found);
    });
    member("usingGameServices", [](const ValueList&) { return Value(false); });
    member("getGameServicesName", [](const ValueList&) { return Value("none"); });
    member("hasAchievement", [](const ValueList&) { return Value(false); });
    // These calls are recorded and have no other effect.
    for (const char* name :
         {"displayScoreboard", "submitScore", "grantAchievement", "hideScoreboard", "showAchievements",
          "initChartBoost", "chartBoostShowMoreApps", "initPocketChange", "showRewardScreen", "showShopScreen",
          "coinsInit", "coinsGrant", "coinsSpend", "gamedataSubscribeEmail", "gamedataLogStat"})
        member(name, nothing);
    member("showAdvertisement", [this](const ValueList& args) {
        adLocations_.push_back(arg(args, 0).toText());
        return Value();
    });
    member("chartBoostShowInterstitial", [this](const ValueList& args) {
        adLocations_.push_back(arg(args, 0).toText());
        return Value();
    });
    member("getFilePath", [](const ValueList& args) { return Value(arg(args, 0).toText()); });
    member("getConfigVariable", [this](const ValueList& args) {
        auto it = configVars_.find(arg(args, 0).toText());
        // An unset variable gives null, which the game can tell from one set to empty text.
        return it == configVars_.end() ? Value::null() : Value(it->second);
    });
    member("showMorePocketChangeGames", [this](const ValueList&) {
        openMoreGames();
        return Value();
    });
    member("reportGameState", [this](const ValueList& args) {
        gameStates_.push_back(arg(args, 0).toText());
        return Value();
    });
    member("coinsGetLoggedIn", [](const ValueList&) { return Value(false); });
    member("coinsGetUsername", [](const ValueList&) { return Value("Guest"); });
}

bool TestHost::bind(const rt::ApplicationDomain& domain) {
    auto cls = domain.getDefinition(qvgameapi::QVGameAPI::FULL_NAME);
    if (!cls) {
        log_.push_back("The game module has no API class.");
        return false;
    }
    cls->set("platform", Value(platform_));
    cls->set("playerName", Value("Guest"));
    // Skipping the field and failing to set it leave the same log line, and binding goes on either
    // way.
    if (skipWrapperField_ || !cls->set("wrapperAPI", Value(std::static_pointer_cast<rt::Object>(wrapper_))))
        log_.push_back("Outdated Client API used");
    // Stored before the handshake, because tellGameAPIReady() and notifyGame() do nothing without
    // it.
    apiClass_ = cls;

    if (auto config = cls->get("config").object()) {
        auto flag = [this](const char* name, bool fallback, const char* overrideText) {
            auto it = configVars_.find(name);
            // A variable flips its flag only on the exact override text: showQuitButtons is true
            // by default, "false" turns it off, and "no" leaves it on.
            return it != configVars_.end() && it->second == overrideText ? !fallback : fallback;
        };
        config->set("showQuitButtons", Value(flag("showQuitButtons", true, "false")));
        config->set("showMoreGamesButtons", Value(flag("showMoreGamesButtons", true, "false")));
        config->set("showLeaderboardButtons", Value(flag("showLeaderboardButtons", false, "true")));
    } else {
        log_.push_back("Could not set the button flags of the game.");
    }

    tellGameAPIReady();
    if (!apiClass_) return true;  // the game quit while it was being bound
    apiClass_->set("platform", Value(platform_));
    notifyGame("qvSetPlatform");
    return true;
}

void TestHost::tellGameAPIReady() {
    // Held: the game may quit (and be forgotten) while it completes the handshake.
    if (std::shared_ptr<rt::ClassObject> cls = apiClass_) cls->call("__containerReady", {callback_});
}

void TestHost::notifyGame(const std::string& message) {
    if (!apiClass_) return;
    transcript_.push_back("message:" + message);
    // Held: the game may ask to quit while it handles the message.
    std::shared_ptr<rt::ClassObject> cls = apiClass_;
    cls->call("__onContainerMessage", {Value(message), Value(ValueList{Value(0)})});
}

bool TestHost::pressBackKey() {
    // An open more-games screen takes the key first, and the game is then told of the dismissal,
    // not of the key press.
    if (moreGamesOpen_) {
        closeMoreGames();
        return true;
    }
    if (apiClass_ && apiClass_->get("gameHandlesBackButton").toBoolean()) {
        notifyGame("qvUserPressedBackButton");
        return true;
    }
    return false;
}

void TestHost::openMoreGames() {
    moreGamesOpen_ = true;
    // The flag is already set when the message goes out, so a listener that reads moreGamesOpen()
    // or closes the screen from there finds it open. Unlike closing, opening again while open
    // repeats both the message and the state.
    notifyGame("qvwMoreGamesShowing");
    gameStates_.push_back("more_games");
}

void TestHost::closeMoreGames() {
    if (!moreGamesOpen_) return;
    moreGamesOpen_ = false;
    notifyGame("qvwMoreGamesDismissed");
    gameStates_.push_back("main_menu");
}

void TestHost::shutdownGame() {
    if (!apiClass_) return;
    std::shared_ptr<rt::ClassObject> cls = apiClass_;
    notifyGame("qvwGameQuitting");
    // apiClass_ is still set during __dispose, so commands the game sends while disposing are
    // still answered. The hook runs last, when bound() is already false.
    if (cls->hasMember("__dispose")) cls->call("__dispose", {});
    transcript_.push_back("shutdown");
    apiClass_.reset();
    if (onShutdown_) onShutdown_();
}

std::vector<std::string> TestHost::commandNames() const {
    std::vector<std::string> names;
    for (const auto& c : commands_) names.push_back(c.command);
    return names;
}

void TestHost::onGameApiEvent(const std::string& command, const std::string& gameId, ValueList args) {
    // Records the command with the owner it ran as before any reply, so
    // "command:qvRequestPauseGame" precedes "message:qvwGamePausing". A command that matches no
    // branch below is just recorded.
    commands_.push_back({command, gameId, args, rt::Owners::current()});
    transcript_.push_back("command:" + command);
    if (command == "qvRequestPauseGame") {
        notifyGame("qvwGamePausing");
    } else if (command == "qvRequestResumeGame") {
        notifyGame("qvwGameResumed");
    } else if (command == "qvRequestShowMoreGames") {
        openMoreGames();
    } else if (command == "qvRequestQuitGame") {
        shutdownGame();
    } else if (command == "qvLog") {
        log_.push_back("API log: " + arg(args, 0).toText());
    } else if (command == "customCommand") {
        std::string text = arg(args, 0).toText();
        log_.push_back("Custom Command: " + text);
        if (text == "show3rdpartyad") adLocations_.push_back("gameEndScreen");
    } else if (command == "qvShowAd") {
        // A further qvShowAd moves the banner, since only the latest position is kept.
        banner_ = std::make_pair(arg(args, 0).toInt(), arg(args, 1).toInt());
    } else if (command == "qvRemoveAd") {
        banner_.reset();
    }
}

}  // namespace testhost
