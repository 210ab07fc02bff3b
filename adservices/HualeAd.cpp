/*
 * Ties Huale to three places at construction: the application's back key, the host's more-games
 * page and the interstitial manager. The first two share one front with the adapter, and showAd
 * sends its requests to that same front.
 */
#include "adservices/HualeAd.h"

#include "adservices/AdapterSupport.h"
#include "qvgamewrapper/QVGameWrapper.h"
#include "qvgamewrapper/seams/IHualePage.h"
#include "runtime/events/Event.h"
#include "runtime/system/NativeApplication.h"

namespace adservices {

namespace {
constexpr int kInterstitialMode = 2;
constexpr int kPassLevelPosition = 102;

// Huale's own more-games page; throws when the service cannot open it.
class HualePage final : public qvgamewrapper::seams::IHualePage {
public:
    explicit HualePage(std::shared_ptr<extensions::HualeExtension> huale) : huale_(std::move(huale)) {}
    void showMoreGames() override { huale_->showMoreGames(); }

private:
    std::shared_ptr<extensions::HualeExtension> huale_;
};
}  // namespace

HualeAd::HualeAd() : HualeAd(std::make_unique<extensions::HualeExtension>()) {}

HualeAd::HualeAd(std::unique_ptr<extensions::HualeExtension> front)
    : AdNetworkBase("huale"), huale_(std::move(front)) {
    // The listener copies the shared pointer and does not capture this, so the front lives as long
    // as the listener does.
    rt::NativeApplication::instance()->addEventListener(
        rt::KeyboardEvent::KEY_DOWN, [huale = huale_](rt::Event& event) {
            auto* key = dynamic_cast<rt::KeyboardEvent*>(&event);
            // Other keys leave here untouched, before the two calls that hold the event back.
            if (!key || key->keyCode != rt::KeyboardEvent::BACK) return;
            event.preventDefault();
            event.stopImmediatePropagation();
            tryVendor("huale", [&] { huale->userQuits(); });
        });
    qvgamewrapper::seams::HualePageSeam::install(std::make_shared<HualePage>(huale_));
    joinInterstitialManager();
}

void HualeAd::showAd(const std::string& location) {
    AdNetworkBase::showAd(location);
    // The result is dropped: a failed call asks for no backup.
    tryVendor(networkName, [&] { huale_->requestAd(kInterstitialMode, kPassLevelPosition); });
}

}  // namespace adservices
