#pragma once
#include <memory>
#include <string>
#include <vector>

#include "qvgamewrapper/AdvertList.h"
#include "runtime/display/Sprite.h"

namespace qvgamewrapper {

class Advert;

namespace urlHandlers {
class IURLHandler;
}

// The adverts of one list, one shown at a time, in a cycle. Every advert is made (and starts
// loading its picture) when the rotator is made, so showing another never starts a download.
// Nothing rotates by itself: the owner asks for the next advert.
class AdvertRotator : public rt::Sprite {
public:
    // Shows the advert at index 0 at once.
    AdvertRotator(const std::vector<AdvertEntry>& entries, std::shared_ptr<urlHandlers::IURLHandler> handler,
                  std::string gameId);
    ~AdvertRotator() override;

    // Below 0 shows the last advert, at or past the end the first.
    void showAdvert(int index);
    void nextAdvert();
    void previousAdvert();
    // Leaves its parent, stops the pictures still loading and forgets every advert.
    void dispose();

    const std::vector<std::shared_ptr<Advert>>& adverts() const { return adverts_; }
    int currentIndex() const { return currentIndex_; }
    const std::shared_ptr<Advert>& currentAdvert() const { return current_; }
    const std::string& gameId() const { return gameId_; }

private:
    std::vector<std::shared_ptr<Advert>> adverts_;
    std::shared_ptr<Advert> current_;
    int currentIndex_ = 0;
    std::shared_ptr<urlHandlers::IURLHandler> handler_;
    std::string gameId_;
};

}  // namespace qvgamewrapper
