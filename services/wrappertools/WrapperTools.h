#pragma once
#include <optional>
#include <string>
#include <vector>

#include "services/wrappertools/PackageInfo.h"

namespace services {

// The wrapper-tools extension: the native log, notices, store pages, installed packages,
// locale, pointer position and the vendor services it hosts. Without the extension each
// operation returns its fallback or does nothing; a failing call is swallowed, except where an
// operation says it throws.
class WrapperTools {
public:
    static constexpr const char* EXTENSION_ID = "com.dravik.wrappertools";
    static constexpr const char* CONTEXT_TYPE = "WrapperTools";

    // A line in the native debug or error log.
    static void logDebug(const std::string& tag, const std::string& message);
    static void logError(const std::string& tag, const std::string& message);
    // A short system notice on screen.
    static void makeToast(const std::string& text);
    // Opens the Nabi store page of the app.
    static void launchNabiStore(const std::string& appId);

    // The hashed device id: CRC-32 and Adler-32 of the device's own id (of the local unique id
    // without the extension or when it gives none), each as 8 upper-case hexadecimal digits,
    // joined by "-".
    static std::string getDeviceID();
    // The same, after a trace line saying it is deprecated.
    static std::string getAndroidID();
    // The id of this installation (see LocalUniqueId): what every part needing a per-install id
    // uses.
    static std::string localUniqueId();

    // The installed packages, asked anew each time: none without the extension. A failing call,
    // or one that gives no text, throws rt::ScriptError.
    static std::optional<std::vector<PackageInfo>> getInstalledPackages();
    static std::optional<std::vector<std::string>> getInstalledPackageIDs();
    // The labels, rows with an empty label or none left out.
    static std::optional<std::vector<std::string>> getInstalledPackageLabels();
    // The device's country: "" without the extension; a failing call, or one that gives no
    // text, throws rt::ScriptError.
    static std::string getLocaleCountry();

    // GameCircle. initGameCircle first listens for the extension's four GameCircle events and
    // writes each to the native debug log.
    static void initGameCircle();
    static void submitGameCircleScore(const std::string& scoreboardId, double score, const std::string& userData);
    static void showGameCircleScoreboard(const std::string& scoreboardId);
    static void setGameCircleAchievementProgress(const std::string& achievementId, double progress);
    static void showGameCircleAchievements();

    // Pocket Change rewards.
    static void initPocketChange(const std::string& appId);
    static void initPocketChangeInTestMode(const std::string& appId);
    static void showPocketChangeRewards();
    static void showPocketChangeShop();

    // Chartboost. initChartBoost first listens for the extension's status events and writes
    // each code to the native debug log.
    static void initChartBoost(const std::string& appId, const std::string& appSignature);
    // The call carries no argument when the name is empty.
    static void chartBoostShowInterstitial(const std::string& name = "");
    static void chartBoostShowMoreApps();

    // The pointer as the native side tracks it; -1 without the extension or on failure.
    static void initMouseEvents();
    static double getMouseX();
    static double getMouseY();

    // Forgets the extension context, its listeners and the local unique id of this run (tests).
    static void reset();
};

}  // namespace services
