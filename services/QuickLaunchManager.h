#pragma once
#include <memory>
#include <string>

#include "qvgamewrapper/seams/IQuickLaunchManager.h"
#include "services/extensions/PlatformFronts.h"

namespace rt {
class Sprite;
}

namespace services {

// Quick launch: with setting "qui" exactly "true", each main menu asks the lock-screen service
// to show its opt-in, puts the lock-screen button at the top right of the stage and reports the
// overlay location "showQuickLaunchSettingsOverlay"; every other state takes the button away.
// The button and the verb "showQuickLaunchSettings" open the service's settings. When the
// service cannot be reached the manager stays inactive for the run: no button, no verb, no
// location.
class QuickLaunchManager final : public qvgamewrapper::seams::IQuickLaunchManager {
public:
    static constexpr const char* VERB = "showQuickLaunchSettings";
    static constexpr const char* LOCATION = "showQuickLaunchSettingsOverlay";
    static constexpr const char* BUTTON_PICTURE = "pics/lockScreenButton.png";
    // The button's side when its picture is not there (the picture is drawn this size).
    static constexpr double kButtonSize = 64;

    // The run's manager, made on first use; it serves the game-state fan-out from then on.
    static std::shared_ptr<QuickLaunchManager> getInstance();
    QuickLaunchManager();

    bool active() const { return active_; }
    const std::shared_ptr<rt::Sprite>& button() const { return button_; }

    void checkOverlaysWithGameLocation(const std::string& gameState) override;
    // Opens the lock-screen service's settings (the button's click and the verb).
    void showSettings();

    // Forgets the run's manager (tests).
    static void reset();

private:
    void buildButton();

    std::unique_ptr<LockScreenExtension> lockScreen_;
    bool active_ = false;
    std::shared_ptr<rt::Sprite> button_;
};

}  // namespace services
