/*
 * Picks an interstitial adapter for each advert request and looks for another when one fails.
 * Adapters join through includeAdProvider, while the constructor asks a server for network
 * weights; until a whole reply has been read, the choice rests on networkMode_ or the first
 * adapter that joined. showAd takes a request past the skip count and four checks, chooses an
 * adapter and hands it the location. A failed adapter leads to showBackupAd, which works from what
 * showAd left behind: currentNetwork_, lastLocation_, failedNetworks and backupCount_.
 */
#include "adservices/InterstitialAdManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "adservices/AdNetworkBase.h"
#include "adservices/Utility.h"
#include "qvgamewrapper/ALSettings.h"
#include "qvgamewrapper/AppContext.h"
#include "qvgamewrapper/AppController.h"
#include "qvgamewrapper/GameWrapper.h"
#include "qvgamewrapper/QVGameWrapper.h"
#include "qvgamewrapper/ServiceAddresses.h"
#include "qvgamewrapper/SettingNumber.h"
#include "qvgamewrapper/TextParts.h"
#include "qvgamewrapper/seams/IRetentionManager.h"
#include "runtime/core/EventLoop.h"
#include "runtime/core/Random.h"
#include "runtime/core/Trace.h"
#include "runtime/dynamic/DynamicObject.h"
#include "runtime/net/Query.h"
#include "runtime/net/URLLoader.h"
#include "runtime/system/RatingPrompt.h"
#include "runtime/system/SystemPorts.h"
#include "services/gameservices/IGameServicesAPI.h"
#include "services/net/DeviceSharedObject.h"
#include "services/tracking/TrackingManager.h"
#include "services/wrappertools/ZEMO.h"

namespace adservices {

using qvgamewrapper::ALSettings;
using qvgamewrapper::QVGameWrapper;

namespace {
void debug(const std::string& text) { QVGameWrapper::textDebug(text); }
void trace(const std::string& text) { rt::Trace::trace("[InterstitialAdManager] " + text); }

std::string text(double number) { return qvgamewrapper::formatNumber(number); }

// A weight as a number: texts by the settings' text-to-number rule, true as 1; absent and
// null count as 0, anything else as no number.
double weightOf(const nlohmann::json& entry) {
    if (!entry.is_object() || !entry.contains("weight")) return 0;
    const nlohmann::json& w = entry["weight"];
    if (w.is_null()) return 0;
    if (w.is_number()) return w.get<double>();
    if (w.is_string()) return qvgamewrapper::readNumber(w.get<std::string>());
    if (w.is_boolean()) return w.get<bool>() ? 1 : 0;
    return std::nan("");
}

}  // namespace

InterstitialAdManager::InterstitialAdManager(std::shared_ptr<rt::RandomSource> random) : random_(std::move(random)) {
    if (!random_) {
        // The loop keeps ownership of its random source. This shared pointer has no control block
        // and deletes nothing, so the loop has to outlive the manager.
        if (rt::EventLoop* loop = rt::EventLoop::current())
            random_ = std::shared_ptr<rt::RandomSource>(std::shared_ptr<void>(), &loop->random());
        else
            random_ = std::make_shared<rt::DefaultRandom>();
    }
    debug("Intersitial Ad Manager Created");
    privateWeights_ = {"admob"};
    defaultWeights_ = {"admob"};
    requestWeights();
    // Each showAd call takes 1 off while the count is above zero: 3 passes over three requests,
    // and 1.5 passes over two (1.5, 0.5, then -0.5).
    if (auto ask = ALSettings::getSetting("ask")) adSkipCount_ = qvgamewrapper::readNumber(*ask);
    // Gives a single skip where "ask" left the count at zero; a positive count from "ask" stands.
    if (ALSettings::getSetting("qui") == "true" && adSkipCount_ == 0) adSkipCount_ = 1;
}

InterstitialAdManager::~InterstitialAdManager() {
    // The loader's listeners capture a bare this, so the request is closed before the members they
    // use are destroyed.
    if (loader_) loader_->close();
}

// ---- The weights request and its reply ----

void InterstitialAdManager::requestWeights() {
    const std::string platform = QVGameWrapper::ctx ? QVGameWrapper::ctx->getPlatformName() : "";
    const std::string device = services::ZEMO::getZEMO();
    const std::vector<rt::QueryField> shown{{"c", platform},
                                            {"o", QVGameWrapper::ORIENTATION},
                                            {"p", ALSettings::applicationId()}};
    std::vector<rt::QueryField> fields = shown;
    fields.push_back({"d", device});
    const std::string base =
        qvgamewrapper::ServiceAddresses::get(qvgamewrapper::ServiceAddresses::kGameData) + "/api/" + kWeightsCall;
    const std::string address = base + "?" + rt::buildQuery(fields);
    // The device id is a lasting identifier and stays out of the debug output.
    const std::string tracedAddress = base + "?" + rt::buildQuery(shown) + "&d=(device)";
    debug("ad provider request:" + tracedAddress);

    if (qvgamewrapper::ServiceAddresses::get(qvgamewrapper::ServiceAddresses::kGameData).empty()) {
        trace("no game-data address; the weights request is not sent");
        // A posted task may run after the manager is gone, so it tests alive_ through a weak
        // pointer before using this. Without a loop the failure is reported at once, still inside
        // the constructor.
        std::weak_ptr<int> alive = alive_;
        auto fail = [this, alive] {
            if (!alive.expired()) weightsFailed("no address");
        };
        if (rt::EventLoop* loop = rt::EventLoop::current())
            loop->post(fail);
        else
            fail();
        return;
    }
    loader_ = std::make_shared<rt::URLLoader>();
    loader_->addEventListener(rt::Event::COMPLETE, [this](rt::Event&) {
        const rt::Value& data = loader_->data();
        const std::string* reply = data.text();
        // Tested before any parsing; a reply of exactly kMaxReplyBytes is still read. Data that is
        // not text is passed on as an empty string, which readWeights refuses as no JSON object.
        if (reply && reply->size() > kMaxReplyBytes) {
            rt::Trace::error("ad network weights: the server's reply is larger than " + std::to_string(kMaxReplyBytes) +
                             " bytes; it is not read");
            weightsFailed("the reply is too large");
        } else {
            readWeights(reply ? *reply : std::string());
        }
    });
    for (const char* type : {rt::ErrorEvent::IO_ERROR, rt::ErrorEvent::SECURITY_ERROR}) {
        // An error text can quote the full address with the device id in it, so the traced form is
        // put in its place before the text is written down.
        loader_->addEventListener(type, [this, address, tracedAddress](rt::Event& e) {
            auto* error = e.as<rt::ErrorEvent>();
            std::string why = error ? error->text : std::string("request failed");
            for (size_t at = why.find(address); at != std::string::npos; at = why.find(address, at))
                why.replace(at, address.size(), tracedAddress);
            weightsFailed(why);
        });
    }
    loader_->load(rt::URLRequest(address));
}

// Changes no state and starts no new request: weightsReady_ keeps its value, and adverts go on
// being chosen without weights.
void InterstitialAdManager::weightsFailed(const std::string& why) {
    debug("error receiving json data");
    trace("the weights request failed: " + why);
}

void InterstitialAdManager::readWeights(const std::string& text) {
    // Each step keeps its effect when a later one fails; only a reply read to its end makes
    // the weights ready.
    const nlohmann::json reply = nlohmann::json::parse(text, nullptr, false);
    // With exceptions turned off in parse, broken JSON gives a discarded value and no throw, so
    // one test covers it along with valid JSON of another kind, such as a list.
    if (reply.is_discarded() || !reply.is_object()) {
        rt::Trace::error("ad network weights: the server's reply is not a JSON object");
        trace("the weights reply is not a JSON object");
        return;
    }
    // The mode counts even if the rest is refused. With "network" as "heyzap" and
    // "packageNetworkWeights" as 5, networkMode_ becomes "heyzap", reading stops at the 5, and
    // selectNetwork answers "heyzap" because the weights are not ready.
    if (!reply.contains("network") || reply["network"].is_null()) {
        networkMode_.reset();
    } else if (reply["network"].is_string()) {
        networkMode_ = reply["network"].get<std::string>();
    } else {
        trace("the weights reply's \"network\" is not a text");
        return;
    }
    if (reply.contains("packageNetworkWeights") && !reply["packageNetworkWeights"].is_null()) {
        usePackageWeights_ = true;
        if (!reply["packageNetworkWeights"].is_array()) {
            trace("the weights reply's \"packageNetworkWeights\" is not a list");
            return;
        }
        privateWeights_ = buildWeights(reply["packageNetworkWeights"]);
    }
    if (reply.contains("defaultNetworkWeights") && !reply["defaultNetworkWeights"].is_null()) {
        useDefaultWeights_ = true;
        if (!reply["defaultNetworkWeights"].is_array()) {
            trace("the weights reply's \"defaultNetworkWeights\" is not a list");
            return;
        }
        defaultWeights_ = buildWeights(reply["defaultNetworkWeights"]);
    }
    weightsReady_ = true;
}

// Repeats each name by its weight, so that an even draw over the list follows the weights. With
// "heyzap" at 3 and "default" at 1, the list holds four names and "default" comes up one time in
// four.
std::vector<std::string> InterstitialAdManager::buildWeights(const nlohmann::json& entries) const {
    std::vector<std::string> list;
    for (const nlohmann::json& entry : entries) {
        if (!entry.is_object() || !entry.contains("network") || !entry["network"].is_string()) continue;
        const std::string name = entry["network"].get<std::string>();
        double weight = weightOf(entry);
        if (weight > kMaxWeight) weight = kMaxWeight;
        // Checked against the adapters joined when the reply is read; one that joins later gets no
        // place in the lists. "default" needs no adapter because selectNetwork reads it as a step
        // to the default weights.
        if (name != "default" && !registered(name)) continue;
        // Each whole number from 0 while below the weight: 2.5 counts three times; zero, a
        // negative weight and no number not at all.
        for (double n = 0; n < weight; ++n) {
            if (list.size() >= kMaxWeightListLength) {
                trace("a weight list reached " + std::to_string(kMaxWeightListLength) + " names; the rest is dropped");
                return list;
            }
            list.push_back(name);
        }
    }
    return list;
}

bool InterstitialAdManager::registered(const std::string& name) const {
    return std::any_of(adProviders_.begin(), adProviders_.end(),
                       [&](const std::shared_ptr<AdNetworkBase>& a) { return a->networkName == name; });
}

// ---- Choosing a network ----

size_t InterstitialAdManager::drawIndex(size_t length) {
    auto index = static_cast<size_t>(std::floor(random_->next() * static_cast<double>(length)));
    return std::min(index, length - 1);
}

std::optional<std::string> InterstitialAdManager::selectNetwork() {
    // The answer here is networkMode_, whatever that holds. It is empty if no reply has set it,
    // and getNetworkByName then gives the first adapter that joined.
    if (!weightsReady_) {
        debug("We haven't gotten our network weights yet. We default to Admob.");
        return networkMode_;
    }
    std::optional<std::string> answer = networkMode_;
    // Package weights come first. A drawn name other than "default" is final; "default" goes on to
    // the default weights, and if the reply had none, it is itself the answer, which
    // getNetworkByName resolves to defaultProvider_ unless an adapter bears that name.
    if (usePackageWeights_ && !privateWeights_.empty()) {
        const std::string& drawn = privateWeights_[drawIndex(privateWeights_.size())];
        if (drawn != "default") return drawn;
        answer = drawn;
    }
    if (useDefaultWeights_) {
        // Happens when no entry of the default list was usable. No name then means
        // defaultProvider_, not networkMode_.
        if (defaultWeights_.empty()) return std::nullopt;
        return defaultWeights_[drawIndex(defaultWeights_.size())];
    }
    return answer;
}

// An unknown name and no name end alike, in defaultProvider_. The result is null as long as no
// adapter has joined.
std::shared_ptr<AdNetworkBase> InterstitialAdManager::getNetworkByName(const std::optional<std::string>& name) const {
    if (name) {
        for (const auto& adapter : adProviders_)
            if (adapter->networkName == *name) return adapter;
    }
    return defaultProvider_;
}

// ---- Requests ----

void InterstitialAdManager::showAd(const std::string& location, bool forcedView) {
    // A new request wipes the backup state before any check, so even a skipped one forgets earlier
    // failures and changes the location that later backups use.
    backupCount_ = 0;
    lastLocation_ = location;
    failedNetworks.clear();

    if (adSkipCount_ > 0) {
        const double before = adSkipCount_;
        adSkipCount_ -= 1;
        debug("Skipping ad because of ad skip count:" + text(before));
        return;
    }
    adCount_ += 1;
    // `forcedView` reaches this check alone; the skip count above and the three checks below hold
    // back forced adverts too. The order matters, since ratingPromptAllows records an event and
    // should not run for a request already refused here.
    if (!gameServicesAllow(forcedView)) return;
    if (!ratingPromptAllows()) return;
    if (!emailOptInAllows()) return;
    if (!deviceFlagAllows()) return;

    debug("ShowAd Request. Ad Number:" + text(adCount_));
    if (adProviders_.empty()) {
        debug("No Ad Providers Available");
        return;
    }
    // "all" gives each adapter in the list the same chance and leaves the weights aside. In both
    // branches the list is not empty, so an adapter is found.
    if (networkMode_ == "all")
        currentNetwork_ = adProviders_[drawIndex(adProviders_.size())];
    else
        currentNetwork_ = getNetworkByName(selectNetwork());
    // The adapter may back up from inside its showAd, which changes currentNetwork.
    std::shared_ptr<AdNetworkBase> chosen = currentNetwork_;
    services::TrackingManager::trackCustomEvent("AdCalled-" + chosen->networkName);
    chosen->showAd(location);
}

bool InterstitialAdManager::gameServicesAllow(bool forcedView) {
    // Before the app controller or its game services exist, nothing asks to suppress ads.
    std::shared_ptr<services::IGameServicesAPI> services;
    if (QVGameWrapper::appController) services = QVGameWrapper::appController->gameWrapper().gameServicesAPI;
    if (!services || !services->disableAds()) return true;
    if (!forcedView) {
        debug("Skipping ad because of game service said so.");
        return false;
    }
    debug("Except we don't, it was a forced view.  Showing anyways.");
    return true;
}

bool InterstitialAdManager::ratingPromptAllows() {
    if (!QVGameWrapper::instance || !QVGameWrapper::instance->useRateBox) return true;
    rt::RatingPrompt& prompt = rt::SystemPorts::ratingPrompt();
    // Read before the event is counted, so the advert gives way just on the request that tips the
    // conditions from unmet to met. On the next request metBefore is already true and adverts go
    // on.
    const bool metBefore = prompt.conditionsMet();
    if (prompt.supported()) prompt.incrementEvent();
    if (!metBefore && prompt.conditionsMet()) {
        debug("Skipping ad because the rating prompt is due.");
        return false;
    }
    return true;
}

bool InterstitialAdManager::emailOptInAllows() {
    // Just the request that brings adCount_ to 8 asks about the sign-up. If an earlier check
    // refuses that request, the question is not put again at 9.
    if (adCount_ != 8) return true;
    auto retention = qvgamewrapper::seams::RetentionManagerSeam::get();
    if (!retention || !retention->showEmailSignUpAd()) return true;
    debug("IntersitialAdManager: Skipping ad because we are showing email sign up.");
    return false;
}

bool InterstitialAdManager::deviceFlagAllows() {
    // Without a device shared object (setting "dso" "skip") no device turns ads off.
    const std::shared_ptr<services::DeviceSharedObject>& dso = services::DeviceSharedObject::instance();
    if (!dso || !dso->data()) return true;
    const std::string key = "air." + ALSettings::applicationId() + "_disableAds";
    const rt::Value flag = dso->data()->get(key);
    // The stored value has to be the text "true"; a value that is not text leaves adverts on. For
    // application id "abc" the key is "air.abc_disableAds".
    if (!flag.text() || *flag.text() != "true") return true;
    debug("Skipping ad because ads are disabled on this device.");
    return false;
}

// ---- Backups ----

void InterstitialAdManager::showBackupAd() {
    if (!currentNetwork_) {
        // A failure report with no network chosen yet (before any request got that far).
        debug("showing backup ad: no ad was requested yet; nothing to back up.");
        return;
    }
    debug("showing backup ad. provider count:" + std::to_string(backupCount_));
    failedNetworks.push_back(currentNetwork_->networkName);
    ++backupCount_;
    if (backupCount_ > kMaxBackups) {
        debug("Unable to show an ad");
        return;
    }
    // Each draw starts afresh from the weights, so a failed name can come up again. The limit ends
    // the loop when, for example, the list holds nothing but the failed network.
    for (int draw = 0; draw < kMaxBackupDraws; ++draw) {
        const std::optional<std::string> name = selectNetwork();
        if (name && std::find(failedNetworks.begin(), failedNetworks.end(), *name) != failedNetworks.end()) {
            debug("Network:" + *name + " has already failed.  Trying for another.");
            continue;
        }
        // Switched before the adapter is asked, so a failure reported from inside its showAd is
        // recorded under its own name.
        currentNetwork_ = getNetworkByName(name);
        std::shared_ptr<AdNetworkBase> chosen = currentNetwork_;
        if (chosen) chosen->showAd(lastLocation_);
        return;
    }
    // Reached when every draw gave a failed name; the pick now goes by position in the shuffled
    // list. With three adapters and backupCount_ at 1, index 1 is taken and the count becomes 2.
    // If that fails and the draws do too, the count reaches 3, no index is left and the search
    // ends.
    if (static_cast<size_t>(backupCount_) < adProviders_.size()) {
        std::shared_ptr<AdNetworkBase> next = adProviders_[static_cast<size_t>(backupCount_)];
        ++backupCount_;
        debug("selected:" + next->networkName);
        if (next->networkName == networkMode_) {
            debug("This the primary network.  Selecting another.");
            // The repeated call cannot go on forever: each one raises backupCount_, which is held
            // against kMaxBackups and the number of adapters.
            showBackupAd();
            return;
        }
        next->showAd(lastLocation_);
        return;
    }
    debug("no more backup ad providers.");
}

// ---- Registration, game states, more games ----

void InterstitialAdManager::includeAdProvider(std::shared_ptr<AdNetworkBase> adProvider) {
    if (!adProvider) return;
    // Fixed by the first adapter to join and kept apart from the list, so the shuffle below and
    // those in moreGamesProvider do not change it.
    if (adProviders_.empty()) defaultProvider_ = adProvider;
    adProviders_.push_back(std::move(adProvider));
    Utility::shuffleKnuth(adProviders_, *random_);
}

void InterstitialAdManager::receiveGameState(const std::string& gameState) {
    debug("IntersitialAdManager::receiveGameState : " + gameState);
    if (auto gta = ALSettings::getSetting("gta")) {
        const std::vector<std::string> states = qvgamewrapper::splitTextCopies(*gta, ',');
        // With "gta" as "level_end,game_end", the state "level_end" requests an advert at
        // "level_end_autoAd". It is not forced, passes the usual checks and comes before the
        // adapters hear of the state.
        if (std::find(states.begin(), states.end(), gameState) != states.end()) showAd(gameState + "_autoAd");
    }
    // A copy: an adapter may register or back up while it is told.
    const std::vector<std::shared_ptr<AdNetworkBase>> adapters = adProviders_;
    for (const auto& adapter : adapters) adapter->receiveGameState(gameState);
}

// Shuffles the member list itself and takes the first adapter that supports more games, so the
// pick varies between calls. The new order also affects which adapter showBackupAd finds by
// position.
std::shared_ptr<AdNetworkBase> InterstitialAdManager::moreGamesProvider() {
    debug("getMoreGamesProvider");
    Utility::shuffleKnuth(adProviders_, *random_);
    const std::vector<std::shared_ptr<AdNetworkBase>> adapters = adProviders_;
    for (const auto& adapter : adapters) {
        if (adapter->isSupportsMoreGames()) {
            debug("found:" + adapter->networkName);
            return adapter;
        }
    }
    return nullptr;
}

bool InterstitialAdManager::isSupportsMoreGames() { return moreGamesProvider() != nullptr; }

// Makes its own pick, which may be another adapter than the one behind an earlier
// isSupportsMoreGames answer. With no supporting adapter nothing happens.
void InterstitialAdManager::showMoreGames() {
    if (std::shared_ptr<AdNetworkBase> provider = moreGamesProvider()) provider->showMoreGames();
}

}  // namespace adservices
