/*
 * Receives the game's calls and passes them to the ad managers, overlays, game services, link
 * handler or more-games screen. Adverts, leaderboards, scores and achievements follow one path:
 * write a log line, show a test message and stop on the desktop context, otherwise forward to the
 * manager if there is one. The context and the game services are asked of the host on each call,
 * because both can change while this object lives. Package queries work differently: they look in
 * a cached device list that is read again only when checkForPackages is set.
 */
#include "qvgamewrapper/WrapperAPI.h"

#include <algorithm>
#include <exception>

#include "adservices/IInterstitialAdManager.h"
#include "adservices/IRewardAdManager.h"
#include "qvgamewrapper/ALSettings.h"
#include "qvgamewrapper/AppContext.h"
#include "qvgamewrapper/GameConfig.h"
#include "qvgamewrapper/QVGameWrapper.h"
#include "qvgamewrapper/ServiceAddresses.h"
#include "qvgamewrapper/WrapperAPIHost.h"
#include "qvgamewrapper/seams/IOverlayManager.h"
#include "qvgamewrapper/seams/IQuickLaunchManager.h"
#include "qvgamewrapper/seams/IRetentionManager.h"
#include "qvgamewrapper/urlHandlers/IURLHandler.h"
#include "runtime/core/Trace.h"
#include "runtime/dynamic/MemberTable.h"
#include "services/apis/QVGameDataAPI.h"
#include "services/gameservices/IGameServicesAPI.h"
#include "services/wrappertools/WrapperTools.h"

namespace qvgamewrapper {

namespace {
void debug(const std::string& text) { QVGameWrapper::textDebug(text); }

std::string numberText(double number) { return rt::Value(number).toText(); }

bool contains(const std::vector<std::string>& list, const std::string& id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// A value placed into a link's query: every byte but letters, digits and "-._~" is written
// as "%XX", so a package id cannot add fields to the link or change where it leads.
std::string queryValue(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // The bytes are read as unsigned so that the shift below gives an index from 0 to 15 even for
    // bytes above 0x7F. A "/" (0x2F) becomes "%2F", and a two-byte UTF-8 character becomes two
    // such groups.
    for (unsigned char c : text) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '.' || c == '_' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

void openLink(const std::shared_ptr<urlHandlers::IURLHandler>& handler, const std::string& link) {
    if (!handler) {
        rt::Trace::trace("[GameWrapper] no link handler for " + link);
        return;
    }
    handler->handleURL(urlHandlers::SimpleURL::parseString(link));
}
}  // namespace

// The host is kept as a plain reference, so it must outlive every call made through this object.
WrapperAPI::WrapperAPI(WrapperAPIHost& host) : host_(host), table_(std::make_shared<rt::MemberTable>()) {
    buildMemberTable();
}

// The game may keep the table after the host is gone: emptied, it answers no member.
WrapperAPI::~WrapperAPI() { table_->removeAllMembers(); }

void WrapperAPI::logAndDebug(const std::string& text) {
    host_.writeLog(text, 0);
    debug(text);
}

// Without a context the answer is false, so calls then go on to the real managers and services.
bool WrapperAPI::onDesktop() const {
    std::shared_ptr<AppContext> context = host_.currentContext();
    return context && context->getPlatformName() == kDesktopPlatform;
}

// The text is stored before the overlays are checked, since the config variable is how it reaches
// them. Each message replaces the one before.
void WrapperAPI::showTestMessage(const std::string& text) {
    GameConfig::set(kTestingMessage, text);
    if (auto overlays = seams::OverlayManagerSeam::get()) overlays->checkOverlaysWithGameLocation(kMessageLocation);
}

std::shared_ptr<services::IGameServicesAPI> WrapperAPI::gameServices() const { return host_.gameServices(); }

// Tells every interested part about a game state, in a fixed order: the state's own actions first,
// then rewards, retention, interstitials, overlays, quick launch and game services. Each receiver
// is optional and skipped when absent. States are compared exactly, so one that matches none of
// the names here triggers no special action but is still passed on.
void WrapperAPI::reportGameState(const std::string& state) {
    logAndDebug("Game state is:" + state);
    if (state == "main_menu" && GameConfig::get("showAdOnMainMenu") == "true") showAdvertisement(kMainMenuAutoAd);
    std::shared_ptr<adservices::IInterstitialAdManager> interstitials = QVGameWrapper::interstitialAdManager;
    // For "game_end" the interstitial manager is called twice: gameEnd() here, then
    // receiveGameState() further down with the same state.
    if (state == "game_end" && interstitials) interstitials->gameEnd();
    if (state == "level_end") grantAchievement("level_end");
    if (ALSettings::getSetting("vnx")) {
        // Not every reward manager takes game states, so the cast asks for that ability. It gives
        // null both for a manager without it and when there is no manager.
        auto* reporter = dynamic_cast<adservices::IGameStateReporter*>(QVGameWrapper::rewardAdManager.get());
        if (reporter) reporter->reportGameState(state);
    }
    if (auto retention = seams::RetentionManagerSeam::get()) retention->receiveGameState(state);
    if (interstitials) interstitials->receiveGameState(state);
    if (auto overlays = seams::OverlayManagerSeam::get()) overlays->checkOverlaysWithGameLocation(state);
    debug("Checking Quicklaunch Manager");
    if (auto quickLaunch = seams::QuickLaunchManagerSeam::get()) quickLaunch->checkOverlaysWithGameLocation(state);
    if (auto services = gameServices()) {
        debug("Passing the game state to GameServices of:" + services->getName());
        services->receiveGameState(state);
    }
    debug("End of receive game state.");
}

// The second argument is accepted but not used.
void WrapperAPI::showAdvertisement(const std::string& location, const std::string&) {
    debug("show advertisement:" + location);
    host_.writeLog("Calling show advertisment with location: " + location, 0);
    if (onDesktop()) {
        showTestMessage("Full screen ad called with location:\n" + location +
                        "\n\nThe actual ad system used will change over time. We monitor and adjust to run the best "
                        "performing networks.");
        return;
    }
    if (auto interstitials = QVGameWrapper::interstitialAdManager) interstitials->showAd(location);
}

void WrapperAPI::chartBoostShowInterstitial(const std::string& location) { showAdvertisement(location); }

// Opens the page of another app. A direct link known to the context wins; failing that, the link
// is built from the context's default prefix and the package id. A context with useMoreGames off
// gets the more-games screen instead, and without a context only the log lines are written.
void WrapperAPI::onOpenAppPurchasePage(const std::string& packageId) {
    logAndDebug("open app purchase with:" + packageId);
    std::shared_ptr<AppContext> context = host_.currentContext();
    if (!context) return;
    if (!context->useMoreGames) {
        host_.showMoreGames("", "");
        return;
    }
    if (const AppPurchasePageLinks* link = context->findDirectLink(packageId)) {
        // The statistic is a side matter: a client that cannot send it never keeps the page shut.
        try {
            services::QVGameDataAPI::logStat(services::QVGameDataAPI::STAT_OPEN_APP_PURCHASE_PAGE, packageId);
        } catch (const std::exception& e) {
            rt::Trace::trace(std::string("[GameWrapper] stat 7 not sent: ") + e.what());
        }
        debug("uri:" + link->url);
        openLink(host_.linkHandler(), link->url);
        return;
    }
    logAndDebug("Unable to determine link URL when trying to open app purchase page for: " + packageId);
    // This value marks a context that has no default prefix, so there is nothing to build a link
    // from.
    if (context->defaultDirectLink == AppContext::kNoDirectLink) return;
    // An id starting with "c" gets the "air." prefix: "com.example.game" becomes
    // "air.com.example.game". An id that already starts with "air." stays as it is.
    std::string storeId = packageId.starts_with('c') ? "air." + packageId : packageId;
    // The id is appended straight to the prefix, so the prefix has to end where the id belongs.
    // The "=" after utm_source is written as "%3D" because the whole pair is the value of the
    // single referrer field.
    openLink(host_.linkHandler(), context->defaultDirectLink + queryValue(storeId) + "&referrer=utm_source%3D" +
                                      queryValue(ALSettings::applicationId()));
}

void WrapperAPI::showMorePocketChangeGames() {
    const std::string address = ServiceAddresses::get(ServiceAddresses::kAlternativeMoreGames);
    // The slash is added only to a real address. An empty one must stay empty, since that is what
    // selects the context's own pages.
    host_.showMoreGames("", address.empty() ? std::string() : address + "/");
}

bool WrapperAPI::usingGameServices() const { return gameServices() != nullptr; }

std::string WrapperAPI::getGameServicesName() const {
    auto services = gameServices();
    return services ? services->getName() : kNoGameServices;
}

void WrapperAPI::displayScoreboard(const std::string& boardId) {
    logAndDebug("DisplayScoreboard: " + boardId);
    if (onDesktop()) {
        showTestMessage("Display Leaderboard with id:\n" + boardId +
                        "\n\nThe actual leaderboard system used will vary by environment.");
        return;
    }
    if (auto services = gameServices()) services->displayScoreboard(boardId);
}

void WrapperAPI::hideScoreboard() {
    if (auto services = gameServices()) services->hideScoreboard();
}

// The extra text goes only to the game services; the log line and the desktop message leave it
// out.
void WrapperAPI::submitScore(const std::string& boardId, double score, const std::string& extra) {
    logAndDebug("Submitting score:" + numberText(score) + " to leaderboard:" + boardId);
    if (onDesktop()) {
        showTestMessage("Submitting score of:" + numberText(score) + "\n with leaderboard id:" + boardId +
                        "\n\n If you want to display a leaderboard you must call displayScoreboard");
        return;
    }
    if (auto services = gameServices()) services->submitScore(boardId, score, extra);
}

void WrapperAPI::showAchievements() {
    if (auto services = gameServices()) services->displayAchievements();
}

void WrapperAPI::grantAchievement(const std::string& achievementId) {
    std::string id;
    // Builds the id without white space before it is logged, shown or granted, so " level 1" is
    // granted as "level1".
    for (char c : achievementId)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != '\v') id += c;
    logAndDebug("achievement granted:" + id);
    if (onDesktop()) {
        showTestMessage("Achievement granted with id:\n" + id +
                        "\n\nThe actual achievement system used will vary by environment.");
        return;
    }
    if (auto services = gameServices()) services->grantAchievement(id);
}

// Answers false without game services. Unlike granting, this query has no desktop branch and shows
// no message.
bool WrapperAPI::hasAchievement(const std::string& achievementId) {
    auto services = gameServices();
    return services && services->hasAchievement(achievementId);
}

// Returns the device's package list when one could be read, else the internal list; the two are
// never merged. The result refers to a member that a later refresh or addFakePackageId() can
// change, so use it at once and do not keep it.
const std::vector<std::string>& WrapperAPI::packageList() {
    if (!checkForPackages) return installedPackages_ ? *installedPackages_ : internalPackages_;
    // The flag is cleared before the read, so a failed read is not repeated on every query. The
    // internal list then answers until the flag is set again.
    checkForPackages = false;
    // The old list is dropped first, so a failed refresh falls back to the internal list and not
    // to outdated ids.
    installedPackages_.reset();
    std::optional<std::vector<std::string>> ids;
    try {
        ids = services::WrapperTools::getInstalledPackageIDs();
    } catch (const rt::ScriptError& e) {
        rt::Trace::trace(std::string("[GameWrapper] installed packages not read: ") + e.what());
    }
    // An empty list is treated like a failed read.
    if (!ids || ids->empty()) {
        debug("error getting package");
        return internalPackages_;
    }
    // The second spelling is added to the cached copy, so later queries for either one succeed
    // without another check.
    if (contains(*ids, kPackageAlias)) ids->push_back(kPackageAliasTarget);
    installedPackages_ = std::move(ids);
    return *installedPackages_;
}

bool WrapperAPI::isPackageInstalled(const std::string& appId) {
    debug("Looking for package:" + appId);
    const std::vector<std::string>& list = packageList();
    // The id is tried as given and with "air." in front, so "com.example.game" finds a listed
    // "air.com.example.game". It does not work the other way: asking with the prefix does not find
    // an entry without it.
    bool found = contains(list, appId) || contains(list, "air." + appId);
    debug(found ? "found it" : "not found");
    return found;
}

// An added id counts only while packageList() falls back to the internal list; once a device list
// has been read, it is not consulted.
void WrapperAPI::addFakePackageId(const std::string& appId) { internalPackages_.push_back(appId); }

}  // namespace qvgamewrapper
