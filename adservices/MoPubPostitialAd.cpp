/*
 * Keeps one instance in a function-local static; constructing it starts the package, so a start
 * that throws leaves the holder unchanged.
 */
#include "adservices/MoPubPostitialAd.h"

namespace adservices {

namespace {
std::shared_ptr<MoPubPostitialAd>& running() {
    static std::shared_ptr<MoPubPostitialAd> holder;
    return holder;
}
}  // namespace

MoPubPostitialAd::MoPubPostitialAd() { postitial_.start(); }

void MoPubPostitialAd::start() { running() = std::make_shared<MoPubPostitialAd>(); }

void MoPubPostitialAd::reset() { running().reset(); }

}  // namespace adservices
