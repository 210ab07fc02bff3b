#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "qvgamewrapper/AppPurchasePageLinks.h"
#include "qvgamewrapper/urlHandlers/IURLHandler.h"

namespace rt {
class URLLoader;
}

namespace qvgamewrapper {

// What differs between the stores the application ships to: the platform, the link handler,
// the default store-page link, whether the publisher's more-games pages are used, the house-
// advert addresses and the direct store links to the publisher's other products. Each factory
// gives a fresh context; its direct links arrive from the packaged "directLinks.xml" on a
// later frame (the list is empty until then). Store hosts and the publisher's addresses come
// from ServiceAddresses; a store whose host is empty has no default store link ("NA").
class AppContext {
public:
    static constexpr const char* kDirectLinksFile = "directLinks.xml";
    // The default store link of a store without store pages.
    static constexpr const char* kNoDirectLink = "NA";

    static std::shared_ptr<AppContext> desktopContext();
    static std::shared_ptr<AppContext> nookContext();
    static std::shared_ptr<AppContext> amazonContext();
    static std::shared_ptr<AppContext> appWorldContext();
    static std::shared_ptr<AppContext> nabiContext();
    static std::shared_ptr<AppContext> arkContext();
    static std::shared_ptr<AppContext> mobil8Context();
    static std::shared_ptr<AppContext> operaContext();
    static std::shared_ptr<AppContext> mobirooContext();
    static std::shared_ptr<AppContext> meepContext();
    static std::shared_ptr<AppContext> tstoreContext();
    static std::shared_ptr<AppContext> synapsyContext();
    static std::shared_ptr<AppContext> googlePlayContext();
    static std::shared_ptr<AppContext> snappCloudContext();
    static std::shared_ptr<AppContext> iOSContext();
    static std::shared_ptr<AppContext> samsungContext();

    // The context the setting "ctx" names (words compared exactly). An absent or unlisted word
    // gives the desktop context and *listed false.
    static std::shared_ptr<AppContext> forContextWord(const std::optional<std::string>& word, bool* listed = nullptr);

    ~AppContext();
    AppContext(const AppContext&) = delete;
    AppContext& operator=(const AppContext&) = delete;

    // The platform string of `platform`.
    std::string getPlatformName() const;
    // The first direct link of that exact package name, or none.
    const AppPurchasePageLinks* findDirectLink(std::string_view packageName) const;

    int platform = 0;
    std::shared_ptr<urlHandlers::IURLHandler> urlHandler;
    // Start of a store-page link to which a package id is appended; "NA" for none.
    std::string defaultDirectLink = kNoDirectLink;
    bool useMoreGames = true;
    bool testing = false;
    bool skipSplash = false;
    bool wrapperTapToResume = false;
    std::optional<std::string> developer;
    int yOffset = 0;
    // The publisher's more-games service, ending in "/"; empty without its address.
    std::string moreGamesBaseURL;
    // The house-advert selector with "d=" and the platform string; empty without the address.
    std::string inGameAdURL;
    // The packaged advert list of the platform.
    std::string localAdURL;
    std::vector<AppPurchasePageLinks> directLinks;

    // One store's fixed values; the table is in AppContext.cpp.
    struct Row;

private:
    AppContext() = default;
    static std::shared_ptr<AppContext> make(const Row& row);
    void commonSetup();
    void linksLoaded(const std::string& text);

    bool useReferrerInDirectLinks_ = false;
    std::shared_ptr<rt::URLLoader> linksLoader_;
};

}  // namespace qvgamewrapper
