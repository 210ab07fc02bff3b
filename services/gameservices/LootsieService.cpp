/*
 * Links Lootsie to the game through a repeating timer, a menu button and the game-state names.
 * initialize starts the timer and makes the button without showing it; the constructor runs it, so
 * button_ is set before receiveGameState can be called. The badge follows a small cycle: reaching
 * the main menu sets "1" and a click on the button sets "0".
 */
#include "services/gameservices/LootsieService.h"

#include <cctype>
#include <cstdint>
#include <limits>

#include "qvgamewrapper/ALSettings.h"
#include "qvgamewrapper/QVGameWrapper.h"
#include "services/gameservices/GameServicesManager.h"

namespace services {

using qvgamewrapper::ALSettings;
using qvgamewrapper::QVGameWrapper;

namespace {
constexpr const char* kSetting = "lts";
constexpr int64_t kMaxPeriod = std::numeric_limits<int32_t>::max();
}  // namespace

std::shared_ptr<LootsieService> LootsieService::create() {
    auto service = std::make_shared<LootsieService>();
    GameServicesManager::addProvider(service);
    return service;
}

LootsieService::LootsieService() {
    QVGameWrapper::textDebug("Creating LootsieService");
    initialize();
}

// Skips leading white space, takes one optional sign, then reads digits up to the first other
// character. So " 45000ms" gives 45000 and "1.5" gives 1, while "-5", "0" and "abc" give
// TIMER_DELAY.
double LootsieService::awardPeriod(const std::optional<std::string>& timer) {
    if (!timer) return TIMER_DELAY;
    size_t i = 0;
    while (i < timer->size() && std::isspace(static_cast<unsigned char>((*timer)[i]))) ++i;
    bool negative = false;
    // i++ steps past the sign in the same expression that tests it, so the digit loop starts on
    // the next character.
    if (i < timer->size() && ((*timer)[i] == '-' || (*timer)[i] == '+')) negative = (*timer)[i++] == '-';
    int64_t value = 0;
    bool digits = false;
    for (; i < timer->size() && std::isdigit(static_cast<unsigned char>((*timer)[i])); ++i) {
        digits = true;
        // Past the 32-bit range the number is held at its top instead of wrapping.
        if (value <= kMaxPeriod) value = value * 10 + ((*timer)[i] - '0');
    }
    if (!digits || negative || value <= 0) return TIMER_DELAY;
    // value can be one digit past the limit, which 64 bits hold easily: "9999999999" is read as
    // 9999999999 and returned as 2147483647.
    return static_cast<double>(value > kMaxPeriod ? kMaxPeriod : value);
}

void LootsieService::initialize() {
    lootsie_.init(ALSettings::getSubSetting(kSetting, "id"));
    if (std::optional<std::string> location = ALSettings::getSubSetting(kSetting, "location"))
        lootsieDisplayLocation_ = *location;
    const double period = awardPeriod(ALSettings::getSubSetting(kSetting, "timer"));
    awardTimer_ = std::make_unique<rt::Timer>(period, rt::Timer::Mode::Repeating, [this] {
        lootsie_.awardAchievement("timer");
    });
    awardTimer_->start();
    button_ = std::make_unique<BadgeButton>(FACE_PICTURE, [this] { openStore(); });
    button_->setBadge("1");
}

void LootsieService::openStore() {
    button_->setBadge("0");
    lootsie_.showWebView();
}

// Opens the same view as a click on the button, but leaves the badge as it is.
void LootsieService::displayAchievements() { lootsie_.showWebView(); }

void LootsieService::grantAchievement(const std::string& achievementId) { lootsie_.awardAchievement(achievementId); }

void LootsieService::receiveGameState(const std::string& gameState) {
    // This is not joined to the next test by an else, because "level_end" must also reach the
    // branch that hides the button.
    if (gameState == "level_end") lootsie_.awardAchievement("levelComplete");
    if (gameState == "main_menu") {
        button_->setBadge("1");
        button_->show();
    } else {
        button_->hide();
    }
}

void LootsieService::toggleTimer(bool on) {
    if (!awardTimer_) return;
    if (on) awardTimer_->start();
    else awardTimer_->stop();
}

}  // namespace services
