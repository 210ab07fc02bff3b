/*
 * Turns one constant table row per store into a ready context. A factory hands its row to make,
 * which copies the fixed values, builds the link handler and the default store link, then has
 * commonSetup derive the addresses and start loading the direct links. That load ends later in
 * linksLoaded, which fills directLinks for findDirectLink to search, so a new context is usable
 * before its links are there. forContextWord sits in front of the factories and picks one by the
 * word from the settings.
 */
#include "qvgamewrapper/AppContext.h"

#include <array>
#include <pugixml.hpp>

#include "qvgamewrapper/ALSettings.h"
#include "qvgamewrapper/PlatformType.h"
#include "qvgamewrapper/QVGameWrapper.h"
#include "qvgamewrapper/ServiceAddresses.h"
#include "qvgamewrapper/urlHandlers/NabiURLHandler.h"
#include "qvgamewrapper/urlHandlers/NookURLHandler.h"
#include "qvgamewrapper/urlHandlers/SnappCloudURLHandler.h"
#include "qvgamewrapper/urlHandlers/StandardURLHandler.h"
#include "qvgamewrapper/urlHandlers/iOSURLHandler.h"
#include "runtime/net/URLLoader.h"

namespace qvgamewrapper {

// Names the handler class a row wants, so the rows can stay compile-time constants; makeHandler
// creates the object when a context is made.
enum class Handler { Standard, Nook, Nabi, SnappCloud, IOS };

// One store's row. The default store link is either a store host from the service addresses
// followed by a fixed path (no host: "NA"), a fixed link of the store's own scheme, or "NA".
struct AppContext::Row {
    // The rows fill these fields by position. The three flags at the end share a type, so a
    // changed order would still compile and silently swap their meanings.
    int platform;
    Handler handler;
    const char* storeHost;  // a ServiceAddresses name, or null
    const char* link;       // the path after the host, the fixed link, or null for "NA"
    bool useMoreGames;
    bool testing;
    // Adds the referrer parameter to the links read from the direct links file; the default store
    // link is left without it.
    bool referrer;
};

namespace {

using Row = AppContext::Row;

// The Amazon store page also serves the desktop.
constexpr const char* kAmazonPath = "/gp/mas/dl/android?p=";

// The one row with testing set, which makes AppController ask for a test console. It is also the
// fallback of forContextWord.
constexpr Row kDesktop{PlatformType::DESKTOP, Handler::Standard, ServiceAddresses::kAmazonStore, kAmazonPath, true, true, false};
constexpr Row kNook{PlatformType::NOOK, Handler::Nook, nullptr, nullptr, true, false, false};
constexpr Row kAmazon{PlatformType::AMAZON, Handler::Standard, ServiceAddresses::kAmazonStore, kAmazonPath, true, false, false};
constexpr Row kAppWorld{PlatformType::APPWORLD, Handler::Standard, nullptr, nullptr, true, false, false};
constexpr Row kNabi{PlatformType::NABI, Handler::Nabi, nullptr, nullptr, true, false, false};
// Shares its platform value with kMobiroo, so both use the same advert list and the same section
// of the direct links file. Only useMoreGames differs.
constexpr Row kArk{PlatformType::ARK, Handler::Standard, nullptr, nullptr, false, false, false};
constexpr Row kMobil8{PlatformType::MOBILE8, Handler::Standard, nullptr, nullptr, false, false, false};
constexpr Row kOpera{PlatformType::OPERA, Handler::Standard, ServiceAddresses::kOperaStore, "/en_ua/?package=", true, false, false};
// The mobiroo store reports itself as "ark" everywhere, but keeps the more-games pages.
constexpr Row kMobiroo{PlatformType::ARK, Handler::Standard, nullptr, nullptr, true, false, false};
// No store host, so defaultLinkOf returns this link as it stands, whatever the service addresses
// hold.
constexpr Row kMeep{PlatformType::MEEP, Handler::Standard, nullptr, "meepstore://details?id=", true, false, false};
constexpr Row kTstore{PlatformType::TSTORE, Handler::Standard, nullptr, nullptr, true, false, false};
constexpr Row kSynapsy{PlatformType::SYNAPSY, Handler::Standard, ServiceAddresses::kSynapsyStore, "/vnxmobile/apk/", true, false, false};
// The one row with referrer set.
constexpr Row kGooglePlay{PlatformType::GOOGLEPLAY, Handler::Standard, ServiceAddresses::kGooglePlayStore,
                          "/store/apps/details?id=", true, false, true};
constexpr Row kSnappCloud{PlatformType::SNAPPCLOUD, Handler::SnappCloud, nullptr, nullptr, true, false, false};
constexpr Row kIOS{PlatformType::IOS, Handler::IOS, nullptr, nullptr, true, false, false};
constexpr Row kSamsung{PlatformType::SAMSUNG, Handler::Standard, nullptr, "samsungapps://ProductDetail/", true, false, false};

// Each call gives a new handler, so contexts never share one. Standard leaves the switch and
// reaches the final return, which also covers a value outside the enumeration.
std::shared_ptr<urlHandlers::IURLHandler> makeHandler(Handler handler) {
    switch (handler) {
        case Handler::Nook: return std::make_shared<urlHandlers::NookURLHandler>();
        case Handler::Nabi: return std::make_shared<urlHandlers::NabiURLHandler>();
        case Handler::SnappCloud: return std::make_shared<urlHandlers::SnappCloudURLHandler>();
        case Handler::IOS: return std::make_shared<urlHandlers::iOSURLHandler>();
        case Handler::Standard: break;
    }
    return std::make_shared<urlHandlers::StandardURLHandler>();
}

// The link is tested first, so a row without one gives "NA" even if it named a host. With a host H
// and the path "/vnxmobile/apk/" the result is H followed by that path; an empty H gives "NA"
// rather than a path with no host in front.
std::string defaultLinkOf(const Row& row) {
    if (!row.link) return AppContext::kNoDirectLink;
    if (!row.storeHost) return row.link;
    const std::string host = ServiceAddresses::get(row.storeHost);
    return host.empty() ? std::string(AppContext::kNoDirectLink) : host + row.link;
}

// Holds a function pointer, not a context, because making a context starts a file load; only the
// chosen factory runs.
struct ContextWord {
    std::string_view word;
    std::shared_ptr<AppContext> (*factory)();
};

// The size must equal the number of entries. A spare slot would hold an empty word and a null
// factory, and an empty setting would match it and call through null. Several words may name one
// factory, as "nook" and "nookhub" do.
const std::array<ContextWord, 18> kContextWords = {{
    {"nook", &AppContext::nookContext},
    {"nookhub", &AppContext::nookContext},
    {"amazon", &AppContext::amazonContext},
    {"appworld", &AppContext::appWorldContext},
    {"nabi", &AppContext::nabiContext},
    {"googleplay", &AppContext::googlePlayContext},
    {"appebee", &AppContext::googlePlayContext},
    {"tstore", &AppContext::tstoreContext},
    {"ark", &AppContext::arkContext},
    {"meep", &AppContext::meepContext},
    {"mobil8", &AppContext::mobil8Context},
    {"opera", &AppContext::operaContext},
    {"synapsy", &AppContext::synapsyContext},
    {"mobiroo", &AppContext::mobirooContext},
    {"samsung", &AppContext::samsungContext},
    {"desktop", &AppContext::desktopContext},
    {"snappcloud", &AppContext::snappCloudContext},
    {"ios", &AppContext::iOSContext},
}};

}  // namespace

// Each factory call goes through make and so starts its own load of the links file; keep the
// returned context instead of calling again for the same store.
std::shared_ptr<AppContext> AppContext::desktopContext() { return make(kDesktop); }
std::shared_ptr<AppContext> AppContext::nookContext() { return make(kNook); }
std::shared_ptr<AppContext> AppContext::amazonContext() { return make(kAmazon); }
std::shared_ptr<AppContext> AppContext::appWorldContext() { return make(kAppWorld); }
std::shared_ptr<AppContext> AppContext::nabiContext() { return make(kNabi); }
std::shared_ptr<AppContext> AppContext::arkContext() { return make(kArk); }
std::shared_ptr<AppContext> AppContext::mobil8Context() { return make(kMobil8); }
std::shared_ptr<AppContext> AppContext::operaContext() { return make(kOpera); }
std::shared_ptr<AppContext> AppContext::mobirooContext() { return make(kMobiroo); }
std::shared_ptr<AppContext> AppContext::meepContext() { return make(kMeep); }
std::shared_ptr<AppContext> AppContext::tstoreContext() { return make(kTstore); }
std::shared_ptr<AppContext> AppContext::synapsyContext() { return make(kSynapsy); }
std::shared_ptr<AppContext> AppContext::googlePlayContext() { return make(kGooglePlay); }
std::shared_ptr<AppContext> AppContext::snappCloudContext() { return make(kSnappCloud); }
std::shared_ptr<AppContext> AppContext::iOSContext() { return make(kIOS); }
std::shared_ptr<AppContext> AppContext::samsungContext() { return make(kSamsung); }

// The word "desktop" and an unknown word give the same kind of context, so only *listed tells them
// apart. A caller that doesn't care passes null.
std::shared_ptr<AppContext> AppContext::forContextWord(const std::optional<std::string>& word, bool* listed) {
    if (word) {
        for (const ContextWord& entry : kContextWords) {
            if (entry.word != *word) continue;
            if (listed) *listed = true;
            return entry.factory();
        }
    }
    if (listed) *listed = false;
    return desktopContext();
}

// The constructor is private, hence the plain new. commonSetup comes last because it builds its
// addresses from the platform and starts the load whose result is read with the referrer flag.
std::shared_ptr<AppContext> AppContext::make(const Row& row) {
    std::shared_ptr<AppContext> context(new AppContext());
    context->platform = row.platform;
    context->urlHandler = makeHandler(row.handler);
    context->defaultDirectLink = defaultLinkOf(row);
    context->useMoreGames = row.useMoreGames;
    context->testing = row.testing;
    context->useReferrerInDirectLinks_ = row.referrer;
    context->commonSetup();
    return context;
}

AppContext::~AppContext() = default;

std::string AppContext::getPlatformName() const { return PlatformType::platformToString(platform); }

// With the platform string "ark" the advert list becomes "ads/adverts-ark.xml" and the selector
// address ends in "?d=ark". A missing service address leaves its field empty instead of holding a
// path without a host.
void AppContext::commonSetup() {
    const std::string platformName = getPlatformName();
    const std::string site = ServiceAddresses::get(ServiceAddresses::kPublisherSite);
    inGameAdURL = site.empty() ? std::string() : site + "/selector/ads/?d=" + platformName;
    localAdURL = "ads/adverts-" + platformName + ".xml";
    const std::string moreGames = ServiceAddresses::get(ServiceAddresses::kMoreGames);
    moreGamesBaseURL = moreGames.empty() ? std::string() : moreGames + "/";
    directLinks.clear();

    // The loader belongs to this context, so its reports stop when the context goes.
    linksLoader_ = std::make_shared<rt::URLLoader>();
    // Captures the bare pointer on purpose: a shared one would make context and loader own each
    // other, and neither would be freed.
    linksLoader_->addEventListener(rt::Event::COMPLETE, [this](rt::Event&) {
        // A result without text is passed on as an empty string, which linksLoaded reports as
        // unparsable.
        const std::string* text = linksLoader_->data().text();
        linksLoaded(text ? *text : std::string());
    });
    // A failed load is only logged. directLinks then stays empty and findDirectLink keeps
    // returning null.
    for (const char* failure : {rt::ErrorEvent::IO_ERROR, rt::ErrorEvent::SECURITY_ERROR})
        linksLoader_->addEventListener(failure, [](rt::Event&) { QVGameWrapper::textDebug("Error loading direct link XML."); });
    // Started after the listeners are in place, so no report of the load can be missed.
    linksLoader_->load(rt::URLRequest(kDirectLinksFile));
}

void AppContext::linksLoaded(const std::string& text) {
    QVGameWrapper::textDebug("links loaded");
    std::string_view xml = text;
    // Drops a UTF-8 byte order mark. substr stops at the end of a shorter text, so fewer than
    // three bytes just compare unequal.
    if (xml.substr(0, 3) == "\xEF\xBB\xBF") xml.remove_prefix(3);
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.data(), xml.size())) {
        QVGameWrapper::textDebug("Could not parse direct link xml data.");
        return;
    }
    // "%3D" is an encoded equals sign, so the store receives a single parameter, referrer, whose
    // value is "utm_source=" and the application id. The leading "&" relies on the link already
    // having a query part.
    const std::string referrer = "&referrer=utm_source%3D" + ALSettings::applicationId();
    // A file without a section for this platform gives a null node, which pugixml iterates as
    // empty, so no links are added and nothing fails. A missing attribute likewise reads as an
    // empty string.
    pugi::xml_node section = doc.document_element().child(getPlatformName().c_str());
    for (pugi::xml_node link : section.children("link")) {
        std::string url = link.attribute("uri").value();
        if (useReferrerInDirectLinks_) url += referrer;
        directLinks.push_back({link.attribute("name").value(), std::move(url)});
    }
}

// The result points into directLinks, so don't keep it across a change of that list: links
// arriving from the load can move the elements. Null means an unknown package or links not loaded
// yet.
const AppPurchasePageLinks* AppContext::findDirectLink(std::string_view packageName) const {
    for (const auto& link : directLinks)
        if (link.packageName == packageName) return &link;
    return nullptr;
}

}  // namespace qvgamewrapper
