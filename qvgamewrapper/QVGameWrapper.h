#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/display/Sprite.h"
#include "runtime/graphics/Rectangle.h"

namespace rt {
class BitmapData;
class ClassObject;
class Stage;
class Event;
class ModuleArchive;
class TextField;
}  // namespace rt

namespace adservices {
class IInterstitialAdManager;
class IRewardAdManager;
}  // namespace adservices

namespace services {
class DeviceSharedObject;
}  // namespace services

namespace qvgamewrapper {

class AppContext;
class AppController;
class DebugConsole;

// The application's root display container and its entry point. Once on the stage it reads
// the settings, picks the store context and shows "Loading..."; one second later (a one-shot
// timer on the runtime's loop) the delayed start-up configures the stage and the services
// and finally starts the app controller, which runs the game. It owns the process-wide
// statics through which the rest of the host reaches the context, the controller and the ad
// managers, and the one debug-output routine, textDebug.
class QVGameWrapper : public rt::Sprite {
public:
    static constexpr const char* kLogTag = "QVGameWrapper";
    static constexpr const char* kEmbeddedFont = "Cooper Black";
    // The host module's file for its embedded font.
    static constexpr const char* kEmbeddedFontFile = "fonts/Cooper Black.otf";
    static constexpr double kStartupDelayMs = 1000;
    // Window sizes asked for by the settings above this are left alone.
    static constexpr int kMaxWindowSide = 16384;

    // Process-wide statics, set during start-up and kept for the life of the process.
    static inline QVGameWrapper* instance = nullptr;
    static inline std::shared_ptr<AppContext> ctx;
    static inline std::shared_ptr<AppController> appController;
    static inline std::shared_ptr<adservices::IInterstitialAdManager> interstitialAdManager;
    static inline std::shared_ptr<adservices::IRewardAdManager> rewardAdManager;
    static inline std::string ORIENTATION = "unknown";
    static inline rt::Rectangle originalScreenRect;
    static inline std::string renderMode = "cpu";
    // Every static back to its first value (tests start each case fresh).
    static void resetStatics();

    // Public fields other parts of the host read or write.
    bool showGameStartAd = false;
    bool show3rdPartyWithInternal = false;
    bool useExactScale = false;
    bool useRateBox = false;
    std::optional<std::string> initialOrientation;
    double displayWidth = 0;
    double displayHeight = 0;
    bool usesGpuFramework = false;
    std::shared_ptr<rt::ClassObject> gpuFrameworkClass;

    QVGameWrapper();
    ~QVGameWrapper() override;

    // The common debug line: to the native log (setting "dbg" "true" or "logcat") and the
    // on-screen console ("true"). Lines written before the settings are read are dropped.
    static void textDebug(const std::string& text);
    // Tests: receives every line given to textDebug, whatever "dbg" says.
    using DebugObserver = std::function<void(const std::string&)>;
    static void setDebugObserver(DebugObserver observer);

    // A picture among the host module's embedded files (PNG or JPEG); none when the host runs
    // outside its module or the file is missing or no picture, the last two reported as errors.
    static std::shared_ptr<rt::BitmapData> embeddedPicture(const std::string& path);
    // The stage the root container is on; none before start-up put it there.
    static rt::Stage* hostStage();

    // Resize handler of the stage-scaling step: a debug line "<width> x <height>".
    void stageResize();

    // What start-up shows and keeps (tests and the game host).
    const std::shared_ptr<rt::TextField>& loadingText() const { return loadingText_; }
    // The debug console's text field, once the first console line made it.
    std::shared_ptr<rt::TextField> console() const;
    // Whether the delayed start-up has run to its end.
    bool fullyInitialized() const { return fullyInitialized_; }

    // The game host's answers to the device shared object's two reports (synced, offline).
    // The reports may come before the app controller and its game host exist; whoever makes
    // them connects these, and a report that came before is then delivered, once, in the
    // order the reports came.
    struct DSOReports {
        std::function<void()> onDSOReady;
        std::function<void()> onDSOFailed;
    };
    void connectDSOReports(DSOReports reports);

private:
    void init();
    void immediateStartup();
    void startDSO();
    void setContext();
    void setupImmediateAdNetworks();
    void delayedStartup();
    // The device shared object's handlers (see QVGameWrapperDSO.cpp).
    void dsoReady(services::DeviceSharedObject& dso);
    void applyDSODefaults(services::DeviceSharedObject& dso, const std::string& defaults);
    void dsoOffline(services::DeviceSharedObject& dso);
    void reportDSO(bool synced);
    void registerEmbeddedFont();
    void sizeWindow();
    void showLoadingText();
    void onNotification(rt::Event& event);
    // Runs one start-up step; a failure writes a debug line and a trace line naming the step
    // and the error, and start-up goes on.
    void runStep(const char* name, const std::function<void()>& step);
    void writeDebug(const std::string& text);

    // The delayed start-up's steps (see DelayedStartup.cpp).
    void ratingPrompt();
    void configVariables();
    void localNotifications();
    void testNotification();
    void stageScaling();
    void stageQuality();
    void gameData();
    void overlays();
    void createAppController();
    void gameServices();
    void dolbyAudio();
    void notificationChannels();

    std::shared_ptr<const rt::ModuleArchive> archive_;  // the host module's files, when loaded as one
    bool settingsRead_ = false;
    bool showDebug_ = false;
    bool showDebugLogcat_ = false;
    bool fullyInitialized_ = false;
    std::optional<std::string> rawContext_;  // the ctx setting as written
    std::unique_ptr<DebugConsole> console_;
    std::shared_ptr<rt::TextField> loadingText_;
    rt::ListenerHandle dsoSyncedListener_;
    std::optional<DSOReports> dsoReports_;
    std::vector<bool> pendingDSOReports_;  // true: synced, false: offline
};

}  // namespace qvgamewrapper
