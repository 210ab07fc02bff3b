/*
 * Turns one setting string into feature flags, opens GameCircle with the flagged features and
 * forwards scores and achievements to it. The constructor has to set the flags before it calls
 * initialize, which builds its list through features(). The display, score and grant methods do
 * not look at the flags; they pass their calls straight on.
 */
#include "services/gameservices/AmazonGameCircleService.h"

#include <algorithm>
#include <cctype>

#include "qvgamewrapper/ALSettings.h"
#include "qvgamewrapper/QVGameWrapper.h"
#include "services/gameservices/GameServicesManager.h"

namespace services {

using qvgamewrapper::QVGameWrapper;

namespace {
// A grant has no partial steps, so this full amount is sent for each one.
constexpr double kComplete = 100;
}  // namespace

std::shared_ptr<AmazonGameCircleService> AmazonGameCircleService::create() {
    auto service = std::make_shared<AmazonGameCircleService>();
    GameServicesManager::addProvider(service);
    return service;
}

AmazonGameCircleService::AmazonGameCircleService() {
    std::string wanted = qvgamewrapper::ALSettings::getSetting("agc").value_or("");
    // Lower-casing first lets the searches below match any case, and the unsigned char parameter
    // keeps tolower defined for bytes above 127. With "Leaderboards;ACHIEVEMENTS" two flags are
    // set, and features() still lists Achievements first.
    std::transform(wanted.begin(), wanted.end(), wanted.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    hasAchievements_ = wanted.find("achievements") != std::string::npos;
    hasLeaderboards_ = wanted.find("leaderboards") != std::string::npos;
    hasWhispersync_ = wanted.find("whispersync") != std::string::npos;
    initialize();
}

std::vector<std::string> AmazonGameCircleService::features() const {
    std::vector<std::string> list;
    if (hasAchievements_) list.emplace_back("Achievements");
    if (hasLeaderboards_) list.emplace_back("Leaderboards");
    if (hasWhispersync_) list.emplace_back("Whispersync");
    return list;
}

void AmazonGameCircleService::initialize() {
    std::string named;
    rt::ValueList list;
    for (const std::string& feature : features()) {
        // The comma is added only once named has text, so two features are logged as
        // "Achievements,Leaderboards" with no comma at either end.
        named += (named.empty() ? "" : ",") + feature;
        list.emplace_back(feature);
    }
    QVGameWrapper::textDebug("Creating game circle with features:" + named);
    gameCircle_.create(list);
    gameCircle_.onStatus([](const std::string& code, const std::string& level) {
        if (code == "serviceReady") QVGameWrapper::textDebug("GameCircle service ready");
        else if (code == "serviceNotReady") QVGameWrapper::textDebug("GameCircle service not ready");
        else return;
        // The return above drops other codes, so the level is logged just for the two service
        // codes.
        QVGameWrapper::textDebug(level);
    });
}

void AmazonGameCircleService::displayScoreboard(const std::string& scoreboardId) {
    QVGameWrapper::textDebug("GameCircle showing leaderboards for:" + scoreboardId);
    // showLeaderboards is given no id, so scoreboardId appears only in the debug line.
    gameCircle_.showLeaderboards();
}

void AmazonGameCircleService::submitScore(const std::string& scoreboardId, double score, const std::string&) {
    gameCircle_.submitScore(scoreboardId, score);
}

void AmazonGameCircleService::displayAchievements() { gameCircle_.showAchievements(); }

void AmazonGameCircleService::grantAchievement(const std::string& achievementId) {
    gameCircle_.submitAchievementProgress(achievementId, kComplete);
}

}  // namespace services
