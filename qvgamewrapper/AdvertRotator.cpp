/*
 * Keeps the adverts alive in a vector and has at most one of them as its child. Stepping forward
 * or back goes through showAdvert, which wraps the index and swaps the child. After dispose the
 * vector is empty, so later requests to show an advert do nothing.
 */
#include "qvgamewrapper/AdvertRotator.h"

#include "qvgamewrapper/Advert.h"
#include "qvgamewrapper/QVGameWrapper.h"

namespace qvgamewrapper {

AdvertRotator::AdvertRotator(const std::vector<AdvertEntry>& entries,
                             std::shared_ptr<urlHandlers::IURLHandler> handler, std::string gameId)
    : handler_(std::move(handler)), gameId_(std::move(gameId)) {
    adverts_.reserve(entries.size());
    for (const AdvertEntry& entry : entries) adverts_.push_back(std::make_shared<Advert>(entry, handler_, gameId_));
    showAdvert(0);
}

AdvertRotator::~AdvertRotator() = default;

void AdvertRotator::showAdvert(int index) {
    const int count = static_cast<int>(adverts_.size());
    if (count == 0) return;
    // With 3 adverts, stepping on from 2 asks for 3 and shows 0, and stepping back from 0 asks for
    // -1 and shows 2.
    if (index < 0) index = count - 1;
    if (index >= count) index = 0;
    if (current_) removeChild(current_.get());
    current_ = adverts_[static_cast<size_t>(index)];
    addChild(current_);
    currentIndex_ = index;
}

void AdvertRotator::nextAdvert() { showAdvert(currentIndex_ + 1); }

void AdvertRotator::previousAdvert() { showAdvert(currentIndex_ - 1); }

void AdvertRotator::dispose() {
    QVGameWrapper::textDebug("disposing ad rotator");
    // The parent may hold the only reference.
    const std::shared_ptr<rt::DisplayObject> keep = shared();
    if (rt::DisplayObjectContainer* holder = parent()) holder->removeChild(this);
    // Done explicitly because another owner may keep an advert alive past the clear below.
    for (const auto& advert : adverts_) advert->stopLoading();
    if (current_) removeChild(current_.get());
    adverts_.clear();
    current_.reset();
    currentIndex_ = 0;
}

}  // namespace qvgamewrapper
