/*
 * Brings up the host around a game. Once the display object is on the stage, init() reads the
 * settings from the application descriptor, then sets the debug switches, the screen size and
 * orientation, and the loading text. immediateStartup() follows with the shared object, the
 * context and the ad adapters, in that order, and sets a timer that leads on to delayedStartup().
 * The context, managers and screen values are static, so code elsewhere reaches them without a
 * host object, and instance points at the host built last. An ad adapter that throws is reported
 * and start-up goes on.
 */
#include "qvgamewrapper/QVGameWrapper.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "adservices/AdBudizAd.h"
#include "adservices/AdColonyAd.h"
#include "adservices/AdMobAd.h"
#include "adservices/AppNextAd.h"
#include "adservices/AppSponsorAd.h"
#include "adservices/ApplovinAd.h"
#include "adservices/ChartBoostAd.h"
#include "adservices/FuseBoxAd.h"
#include "adservices/GameHouseAd.h"
#include "adservices/HeyzapAd.h"
#include "adservices/HualeAd.h"
#include "adservices/HyprMX.h"
#include "adservices/InterstitialAdManager.h"
#include "adservices/LoopMeAd.h"
#include "adservices/MediaBrixAd.h"
#include "adservices/MoPubPostitialAd.h"
#include "adservices/MobileCoreAd.h"
#include "adservices/RewardAdManager.h"
#include "adservices/SupersonicAd.h"
#include "adservices/TestRewardVideoAd.h"
#include "adservices/VungleAd.h"
#include "adservices/XplodeAd.h"
#include "adservices/airconnector/InterstitialAdManagerPlexar.h"
#include "adservices/airconnector/NullAdManagers.h"
#include "adservices/airconnector/Plexar.h"
#include "adservices/airconnector/RewardAdManagerPlexar.h"
#include "qvgamewrapper/ALSettings.h"
#include "qvgamewrapper/AppContext.h"
#include "qvgamewrapper/AppController.h"
#include "qvgamewrapper/DebugConsole.h"
#include "qvgamewrapper/ServiceAddresses.h"
#include "qvgamewrapper/SettingNumber.h"
#include "runtime/core/EventLoop.h"
#include "runtime/core/Trace.h"
#include "runtime/display/Stage.h"
#include "runtime/graphics/ImageCodec.h"
#include "runtime/modules/ApplicationDescriptor.h"
#include "runtime/modules/ModuleArchive.h"
#include "runtime/modules/ModuleScope.h"
#include "runtime/system/NativeApplication.h"
#include "runtime/text/FontRegistry.h"
#include "runtime/text/TextField.h"
#include "services/PushNotificationManager.h"
#include "services/QuickLaunchManager.h"
#include "services/RetentionManager.h"
#include "services/extensions/QVNotifyExtension.h"
#include "services/gameservices/GameServicesManager.h"
#include "services/net/DeviceSharedObject.h"
#include "services/SharingManager.h"
#include "services/apis/QVCoinsAPI.h"
#include "services/tracking/TrackingManager.h"
#include "services/wrappertools/WrapperTools.h"
#include "services/wrappertools/ZEMO.h"

namespace qvgamewrapper {

namespace {
// The observer sits in a function-local static, built on first use, so it can be set before a host
// exists and does not depend on the order in which globals are initialised.
QVGameWrapper::DebugObserver& debugObserver() {
    static QVGameWrapper::DebugObserver observer;
    return observer;
}

void nativeLog(const std::string& text) { services::WrapperTools::logDebug(QVGameWrapper::kLogTag, text); }

// One row of the ad-network table: the setting whose presence creates the adapter, the
// adapter's creation and the debug line written when it fails.
struct AdNetwork {
    const char* key;
    const char* failure;
};
// In the order in which the adapters join the managers' provider lists. The adapters come
// with the ad mediation; a row whose adapter is not built yet creates nothing.
constexpr AdNetwork kAdNetworks[] = {
    {"pmp", "Error setting up MoPub Poststitial"},   {"adm", "Error setting up admob newtork"},
    {"mbr", "Error setting up mediaBrix newtork"},   {"adc", "Error setting up AdColony Network"},
    {"hyp", "Error setting up HyprMX Network"},      {"ssa", "Error setting up Supersonic Network"},
    {"aps", "Error setting up AppSponsor Network"},  {"apn", "Error setting up appnext ad"},
    {"loo", "Error setting up LoopMe newtork"},      {"trv", "Error setting up testRewardVideoManager"},
    {"hua", "Error setting up HualeAd newtork"},     {"xpl", "Error setting up Xplode newtork"},
    {"adb", "Error setting up adbuddiz newtork"},    {"fus", "Error setting up fuseboxAd"},
    {"gho", "Error setting up gamehouse newtork"},   {"vun", "Error setting up vungle newtork"},
    {"lov", "Error setting up applovin newtork"},    {"cbi", "Error setting up chartboost ad newtork"},
    {"zap", "Error setting up heyzapad newtork"},    {"mco", "Error setting up mobilecore newtork"},
};

// Creates the adapter for one table row; a key that matches no branch does nothing. Exceptions are
// not caught here but pass to setupImmediateAdNetworks(), which knows the row's failure text. A
// new network needs both a row in kAdNetworks and a branch here.
void createAdapter(const AdNetwork& network) {
    using namespace adservices;
    // Copied into a std::string so that == below compares the characters; two const char* values
    // would compare addresses.
    const std::string key = network.key;
    if (key == "pmp") MoPubPostitialAd::start();
    else if (key == "adm") AdNetworkBase::create<AdMobAd>();
    else if (key == "mbr") AdNetworkBase::create<MediaBrixAd>()->init();
    else if (key == "adc") AdNetworkBase::create<AdColonyAd>();
    else if (key == "hyp") AdNetworkBase::create<HyprMX>();
    else if (key == "ssa") AdNetworkBase::create<SupersonicAd>();
    else if (key == "aps") AdNetworkBase::create<AppSponsorAd>();
    else if (key == "apn") AdNetworkBase::create<AppNextAd>();
    else if (key == "loo") AdNetworkBase::create<LoopMeAd>();
    else if (key == "trv") AdNetworkBase::create<TestRewardVideoAd>();
    else if (key == "hua") AdNetworkBase::create<HualeAd>();
    else if (key == "xpl") AdNetworkBase::create<XplodeAd>();
    else if (key == "adb") AdNetworkBase::create<AdBudizAd>();
    else if (key == "fus") AdNetworkBase::create<FuseBoxAd>();
    else if (key == "gho") AdNetworkBase::create<GameHouseAd>();
    else if (key == "vun") AdNetworkBase::create<VungleAd>();
    else if (key == "lov") AdNetworkBase::create<ApplovinAd>();
    else if (key == "cbi") AdNetworkBase::create<ChartBoostAd>();
    else if (key == "zap") AdNetworkBase::create<HeyzapAd>();
    else if (key == "mco") AdNetworkBase::create<MobileCoreAd>();
}
}  // namespace

// Puts the process-wide state back to its starting values, so that a later host does not inherit a
// context, managers or an observer. It clears the pointer to the host but does not destroy the
// host itself.
void QVGameWrapper::resetStatics() {
    instance = nullptr;
    ctx.reset();
    appController.reset();
    adservices::AdNetworkBase::releaseKept();
    interstitialAdManager.reset();
    rewardAdManager.reset();
    adservices::airconnector::Plexar::reset();
    ORIENTATION = "unknown";
    originalScreenRect = {};
    renderMode = "cpu";
    debugObserver() = nullptr;
    services::QuickLaunchManager::reset();
    services::PushNotificationManager::reset();
    services::QVNotifyExtension::reset();
    services::GameServicesManager::reset();
}

// Only registers the host and takes its module's archive; the rest waits for the stage. shared()
// is needed further on in start-up and cannot be used in a constructor, where no shared pointer
// owns the object yet.
QVGameWrapper::QVGameWrapper() {
    instance = this;
    if (auto scope = rt::ModuleScope::current()) archive_ = scope->archive();
    // A new container is never on the stage yet: start once it gets there.
    auto handle = std::make_shared<rt::ListenerHandle>();
    *handle = addEventListener(rt::Event::ADDED_TO_STAGE, [this, handle](rt::Event&) {
        // Removed before init() runs, so taking the host off the stage and adding it again does
        // not start everything twice. The handle is in a shared pointer because its value is known
        // only after addEventListener() returns, when the lambda has already been made.
        removeEventListener(rt::Event::ADDED_TO_STAGE, *handle);
        init();
    });
}

// Clears the pointer only if it still means this host: when a second host was built before the
// first is destroyed, the second stays current.
QVGameWrapper::~QVGameWrapper() {
    if (instance == this) instance = nullptr;
}

void QVGameWrapper::setDebugObserver(DebugObserver observer) { debugObserver() = std::move(observer); }

// The observer gets every line, even without a host or before the settings are read; the host's
// own outputs depend on the "dbg" setting.
void QVGameWrapper::textDebug(const std::string& text) {
    if (debugObserver()) debugObserver()(text);
    if (instance) instance->writeDebug(text);
}

// Lines that come before init() has read "dbg" are dropped, not queued. With "logcat" a line goes
// to the native log alone, with "true" to the log and the on-screen console, which is created at
// its first line.
void QVGameWrapper::writeDebug(const std::string& text) {
    if (!settingsRead_) return;
    if (showDebugLogcat_) nativeLog(text);
    if (!showDebug_) return;
    if (!console_) console_ = std::make_unique<DebugConsole>(*this);
    console_->write(text);
}

// Returns null when there is no host or no archive, without an error. With an archive, the error
// text starts as the missing-file reason and decodeImage() is given it to replace when the file
// exists but does not decode.
std::shared_ptr<rt::BitmapData> QVGameWrapper::embeddedPicture(const std::string& path) {
    if (!instance || !instance->archive_) return nullptr;
    std::shared_ptr<const rt::Bytes> bytes = instance->archive_->file(path);
    std::string error = "it is not in the host module";
    std::shared_ptr<rt::BitmapData> picture = bytes ? rt::decodeImage(bytes->data(), bytes->size(), &error) : nullptr;
    // The host's own pictures come with its module: one that is missing or damaged is a broken
    // package the user hears about, and the button goes on without its face.
    if (!picture) rt::Trace::error("the host's picture " + path + " cannot be shown: " + error);
    return picture;
}

rt::Stage* QVGameWrapper::hostStage() { return instance ? instance->stage() : nullptr; }

std::shared_ptr<rt::TextField> QVGameWrapper::console() const { return console_ ? console_->field() : nullptr; }

void QVGameWrapper::stageResize() {
    if (rt::Stage* s = stage()) textDebug(std::to_string(s->stageWidth()) + " x " + std::to_string(s->stageHeight()));
}

// The order matters: the settings come first because the debug switches, the context and the ad
// adapters are all looked up in them. A descriptor that yields no settings is traced and start-up
// goes on.
void QVGameWrapper::init() {
    const std::string& descriptor = rt::ApplicationDescriptor::current().text();
    std::string error;
    if (!ALSettings::loadXML(descriptor, &error))
        rt::Trace::trace("[QVGameWrapper] the application descriptor gives no settings: " + error);
    ServiceAddresses::load(descriptor);
    std::optional<std::string> dbg = ALSettings::getSetting("dbg");
    // An absent setting is an empty optional, which equals no string, so both switches stay off
    // without a separate test.
    showDebug_ = dbg == "true";
    showDebugLogcat_ = dbg == "true" || dbg == "logcat";
    // Set after both switches, since from here on writeDebug() acts on them; the screen size below
    // is the first line that init() itself writes.
    settingsRead_ = true;

    rt::Stage* s = stage();
    const double width = s ? s->stageWidth() : 0;
    const double height = s ? s->stageHeight() : 0;
    originalScreenRect = {0, 0, width, height};
    textDebug("Screen size: " + formatNumber(width) + " x " + formatNumber(height));
    ORIENTATION = rt::NativeApplication::orientationFor(width, height);
    textDebug("Orientation:" + ORIENTATION);

    services::TrackingManager::getInstance();
    services::RetentionManager::create();
    services::SharingManager::instance();
    // The coins client has no start-up of its own: the host's coins members reach it here.
    services::QVCoinsAPI::installSeam();

    showLoadingText();
    immediateStartup();
}

// Tries the font file in the host module first. The variable why carries the latest reason for
// failure: no such file, or the text from registerEmbedded(), where an empty text means success
// and ends the method.
void QVGameWrapper::registerEmbeddedFont() {
    rt::FontRegistry& fonts = rt::FontRegistry::shared();
    std::string why = "the host module has no " + std::string(kEmbeddedFontFile);
    if (archive_) {
        if (auto bytes = archive_->file(kEmbeddedFontFile)) {
            why = fonts.registerEmbedded(kEmbeddedFont, *bytes);
            if (why.empty()) return;
        }
    }
    // Run outside its module (tests), the host embeds the installed face the runtime maps the
    // family to.
    std::string device = fonts.embedDevice(kEmbeddedFont);
    if (!device.empty()) rt::Trace::trace("[QVGameWrapper] no embedded " + std::string(kEmbeddedFont) + ": " + why + "; " + device);
}

// The font is registered before the field is made, because a field with embedded fonts switched on
// draws from registered faces, not from the device's.
void QVGameWrapper::showLoadingText() {
    registerEmbeddedFont();
    loadingText_ = std::make_shared<rt::TextField>();
    loadingText_->setSelectable(false);
    loadingText_->setEmbedFonts(true);
    rt::TextFormat format;
    format.font = kEmbeddedFont;
    format.size = 16;
    format.color = 0xFFFFFF;
    loadingText_->setDefaultTextFormat(format);
    loadingText_->setAutoSize(rt::TextFieldAutoSize::Left);
    loadingText_->setText("Loading...");
    addChild(loadingText_);
}

// startDSO() must come first: it stores the context word that setContext() reads. The context is
// in place before any adapter is created. Without an event loop these three steps are still done,
// but delayedStartup() is not scheduled.
void QVGameWrapper::immediateStartup() {
    nativeLog("immediateStartup()");
    startDSO();
    setContext();
    setupImmediateAdNetworks();
    rt::EventLoop* loop = rt::EventLoop::current();
    if (!loop) {
        rt::Trace::trace("[QVGameWrapper] no event loop: the delayed start-up cannot be scheduled");
        return;
    }
    // The timer holds the host weakly, so a host released during the delay is not kept alive and
    // its delayed start-up is skipped.
    std::weak_ptr<QVGameWrapper> self = std::static_pointer_cast<QVGameWrapper>(shared());
    loop->setTimeout(kStartupDelayMs, [self] {
        if (auto me = self.lock()) me->delayedStartup();
    });
}

// Reads the "ctx" word before the "skip" test, so that setContext() has it even when the shared
// object is not used. An absent word is shown as "null" in the debug line but handed to prefetch()
// as an empty string.
void QVGameWrapper::startDSO() {
    rawContext_ = ALSettings::getSetting("ctx");
    textDebug("Starting DSO with context:" + rawContext_.value_or("null"));
    if (ALSettings::getSetting("dso") == "skip") return;
    const std::string zemo = services::ZEMO::getZEMO();
    textDebug("zemo:" + zemo);
    nativeLog("zemo:" + zemo);
    services::DeviceSharedObject::prefetch(zemo, services::ZEMO::getPackageName(), rawContext_.value_or(""));
    // The listeners hold the host weakly: the shared object lives for the process.
    std::shared_ptr<services::DeviceSharedObject> dso = services::DeviceSharedObject::instance();
    std::weak_ptr<QVGameWrapper> self = std::static_pointer_cast<QVGameWrapper>(shared());
    // The listeners are stored in the shared object itself; a strong pointer to it in them would
    // form a cycle and keep it from ever being freed.
    std::weak_ptr<services::DeviceSharedObject> weakDso = dso;
    dsoSyncedListener_ = dso->addEventListener(services::DeviceSharedObject::EVENT_SYNCED, [self, weakDso](rt::Event&) {
        auto me = self.lock();
        auto object = weakDso.lock();
        if (me && object) me->dsoReady(*object);
    });
    dso->addEventListener(services::DeviceSharedObject::EVENT_OFFLINE, [self, weakDso](rt::Event&) {
        auto me = self.lock();
        auto object = weakDso.lock();
        if (me && object) me->dsoOffline(*object);
    });
}

// Takes whatever context forContextWord() gives; a word that is not listed only adds a debug line.
// The window is sized on the raw word "desktop", not on the context chosen.
void QVGameWrapper::setContext() {
    bool listed = false;
    ctx = AppContext::forContextWord(rawContext_, &listed);
    if (!listed) textDebug("Unkown Context");
    if (rawContext_ == "desktop") sizeWindow();
}

// A side without a usable setting keeps its present size: if only a width of 800 is accepted and
// the window is 1024 x 600, it becomes 800 x 600. With neither side given the window is left
// alone.
void QVGameWrapper::sizeWindow() {
    std::optional<int> width = windowSide(ALSettings::getSetting("wid"), kMaxWindowSide);
    std::optional<int> height = windowSide(ALSettings::getSetting("hei"), kMaxWindowSide);
    if (!width && !height) return;
    rt::Stage* s = stage();
    int currentWidth = s ? s->windowWidth() : 0;
    int currentHeight = s ? s->windowHeight() : 0;
    rt::NativeApplication::instance()->setInitialWindowSize(width.value_or(currentWidth), height.value_or(currentHeight));
}

// The managers are made before the adapters, which join their provider lists. If either connector
// manager throws, both are replaced by the null pair, so a null manager is not mixed with a live
// one.
void QVGameWrapper::setupImmediateAdNetworks() {
    try {
        // With setting "vnx" the connector's two managers, which come with the connector;
        // else the own pair.
        if (!ALSettings::getSetting("vnx")) {
            interstitialAdManager = std::make_shared<adservices::InterstitialAdManager>();
            rewardAdManager = std::make_shared<adservices::RewardAdManager>();
        } else {
            // The rewarded-video manager's listeners forward to the interstitial manager.
            interstitialAdManager = std::make_shared<adservices::airconnector::InterstitialAdManagerPlexar>();
            rewardAdManager = std::make_shared<adservices::airconnector::RewardAdManagerPlexar>();
        }
    } catch (const std::exception& e) {
        textDebug("Error initializing ad managers!!");
        textDebug(e.what());
        // Without the connector and its listeners the game is still answered: its requests fail.
        if (ALSettings::getSetting("vnx")) {
            interstitialAdManager = std::make_shared<adservices::airconnector::NullInterstitialAdManager>();
            rewardAdManager = std::make_shared<adservices::airconnector::NullRewardAdManager>();
        }
    }
    for (const AdNetwork& network : kAdNetworks) {
        // The setting's presence counts, not its value: "adm" set to "false" still creates that
        // adapter.
        if (!ALSettings::getSetting(network.key)) continue;
        // The try is inside the loop, so an adapter that throws costs only its own network and the
        // later rows are still created.
        try {
            createAdapter(network);
        } catch (const std::exception& e) {
            textDebug(network.failure);
            rt::Trace::trace(std::string("[QVGameWrapper] ") + network.failure + ": " + e.what());
        }
    }
}

// Runs one start-up step and keeps its exceptions from the caller, including those not derived
// from std::exception, so the steps after it can go on. It returns nothing, so the caller cannot
// tell that a step failed.
void QVGameWrapper::runStep(const char* name, const std::function<void()>& step) {
    std::string error;
    try {
        step();
        return;
    } catch (const std::exception& e) {
        error = e.what();
    } catch (...) {
        error = "unknown error";
    }
    // Reported twice because textDebug() may show nothing when "dbg" is off, while the trace is
    // written regardless.
    textDebug(std::string("Start-up step \"") + name + "\" failed: " + error);
    rt::Trace::trace(std::string("[QVGameWrapper] start-up step \"") + name + "\" failed: " + error);
}

}  // namespace qvgamewrapper
