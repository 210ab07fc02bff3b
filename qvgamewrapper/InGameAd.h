#pragma once
#include <memory>
#include <string>
#include <vector>

#include "qvgamewrapper/AdvertList.h"
#include "qvgamewrapper/seams/IInGameAd.h"

namespace rt {
class Sprite;
class URLLoader;
}  // namespace rt

namespace qvgamewrapper {

class AdvertRotator;

// The house advert box: the publisher's own adverts at a fixed point over the game. Its list
// comes from the house-advert selector, or from the packaged list of the platform when the
// store does not use the publisher's online pages; an empty or failed selector answer falls
// back on the packaged list, at most once. The box has no size of its own: it is its current
// advert's picture, scaled by the design frame when the setting "stg" is "noScaleForced".
//
// The box stands at stage child index 1, above the game module (index 0) and below the
// host's root and everything added later, whenever it is visible; a box hidden while its list
// loads stays off the stage and shows its adverts once it is shown. After shutdownAd() the box
// ignores every call and every answer that arrives.
class InGameAd final : public seams::IInGameAd {
public:
    static constexpr const char* kStageSetting = "stg";
    static constexpr const char* kNoScaleForced = "noScaleForced";
    static constexpr double kDesignLong = 1024;
    static constexpr double kDesignShort = 600;
    // The child index of the stage the box takes.
    static constexpr int kStageIndex = 1;
    // The failure reported when the selector has no address.
    static constexpr const char* kNoAddress = "no address";

    // Does nothing until loadAndShowAd.
    InGameAd(rt::Stage& stage, std::shared_ptr<AppContext> context, std::string gameId);
    ~InGameAd() override;

    void setLog(LogSink log) override;
    // Makes the box at (x, y) of the design frame and starts loading its list (once per box).
    void loadAndShowAd(int x, int y) override;
    void hideAd() override;
    void showAd() override;
    void showNextAd() override;
    void shutdownAd() override;

    // What the box holds now (owners and tests).
    const std::shared_ptr<rt::Sprite>& box() const { return box_; }
    const std::shared_ptr<AdvertRotator>& adRotator() const { return adRotator_; }
    const std::vector<AdvertEntry>& adverts() const { return adverts_; }
    const std::string& gameId() const { return gameId_; }
    bool loading() const { return loading_; }
    bool localFallbackMade() const { return localFallbackMade_; }
    bool visible() const { return visible_; }
    bool disposed() const { return disposed_; }

private:
    void loadList(const std::string& url);
    void failLater(const std::string& text);
    void listArrived(const std::string& text);
    void listFailed(const std::string& text);
    void putOnStage();
    void log(const std::string& text, int level = 0);

    std::weak_ptr<rt::Stage> stage_;
    std::shared_ptr<AppContext> context_;
    std::string gameId_;
    std::shared_ptr<rt::Sprite> box_;
    std::unique_ptr<rt::URLLoader> listLoader_;
    std::vector<AdvertEntry> adverts_;
    std::shared_ptr<AdvertRotator> adRotator_;
    bool loading_ = false;
    bool localFallbackMade_ = false;
    bool visible_ = false;
    bool disposed_ = false;
    LogSink log_;
    // Expires with the box, so work posted to the loop can tell.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace qvgamewrapper
