#pragma once
#include <functional>
#include <memory>
#include <string>

namespace rt {
class DisplayObject;
class DisplayObjectContainer;
class Loader;
class Sprite;
class Stage;
}  // namespace rt

namespace services {

// The e-mail opt-in: invites the player to sign up for the publisher's newsletter by sending a
// mail from the device's mail program. With the setting "eml" present, an e-mail button stands
// at the top left of the stage while the game is at its main menu, and a full-screen sign-up
// overlay is offered when the interstitial manager asks for it. Both lead to the same mail: to
// the newsletter list, with a fixed subject and body, opened through the platform's link opener.
// Without "eml" everything stays inert.
//
// Sub-settings of "eml" ("key,value" pairs joined by ";"): "name" the sign-up source written in
// the subject (default "game"), "list" the list address (default the service address
// "newsletterList"), "showEmailAd" "false" to never show the overlay, "yLocation" the button's
// vertical position in design units (default 50, also for a value that is no number).
//
// The overlay is the display module "newsletterSignUp-l" or "-p" (by the host's orientation)
// with the module extension, found through FileStorage so a downloaded copy wins, loaded into
// the host's own definitions. Its buttons "btn_signUp" and "btn_noThanks" are found along the
// chain of first children. Until it has loaded, and after its load failed, the overlay is never
// shown and showEmailSignUpAd answers false, so the interstitial manager shows its ad.
class RetentionManager {
public:
    static constexpr const char* kModuleBase = "newsletterSignUp-";
    // The host module's picture of the e-mail button.
    static constexpr const char* kButtonPicture = "pics/emailButton.png";
    static constexpr double kDefaultYLocation = 50;
    // The design frame of the overlay and the button (landscape; portrait swaps the sides).
    static constexpr double kDesignLongSide = 1024;
    static constexpr double kDesignShortSide = 600;

    static constexpr const char* kEventFromMenu = "EmailOpenedFromMenu";
    static constexpr const char* kEventFromAd = "EmailOpenedFromAd";
    static constexpr const char* kEventCancelled = "EmailCancelledFromAd";

    // The stage the button and the overlay show on; by default the host root's stage.
    using StageSource = std::function<rt::Stage*()>;

    // The single instance, made from the settings on first use.
    static RetentionManager& getInstance();
    // Makes a new single instance from the current settings, replacing any other (start-up).
    static RetentionManager& create(StageSource stage = {});
    // Forgets the instance and takes its button and overlay off the stage (tests).
    static void reset();

    // The game-state fan-out: "main_menu" puts the button up, any other state takes it down.
    static void receiveGameState(const std::string& gameState);
    // Shows the sign-up overlay when allowed; whether it is showing now.
    static bool showEmailSignUpAd();

    ~RetentionManager();
    RetentionManager(const RetentionManager&) = delete;
    RetentionManager& operator=(const RetentionManager&) = delete;

    // Composes the mail and opens it; `source` is "fromMenu" or "fromAd".
    void sendEmail(const std::string& source);

    // What the overlay's two buttons run.
    void userSignUp();
    void userNoThanks();

    bool useEmail() const { return useEmail_; }
    const std::string& signUpSource() const { return signUpSource_; }
    const std::string& listAddress() const { return listAddress_; }
    const std::shared_ptr<rt::Sprite>& emailButton() const { return emailButton_; }
    const std::shared_ptr<rt::DisplayObjectContainer>& signUpOverlay() const { return signUpOverlay_; }
    // Whether the module load has ended, loaded or failed.
    bool moduleSettled() const { return moduleSettled_; }

private:
    explicit RetentionManager(StageSource stage);

    void buildButton();
    void loadModule();
    void moduleLoaded(const std::shared_ptr<rt::DisplayObject>& content);
    void moduleFailed(const std::string& why);
    void findButtons(rt::DisplayObjectContainer& container);
    void bindButton(const std::shared_ptr<rt::DisplayObject>& child, const std::string& label,
                    void (RetentionManager::*action)());
    void gameState(const std::string& state);
    bool showOverlay();
    void closeOverlay();
    void sizeOverlay();
    // The scale of the stage against the design frame when "stg" is "noScaleForced", else 1.
    std::pair<double, double> stageScale();
    double yLocation() const;
    bool onStage(const std::shared_ptr<rt::DisplayObject>& object);
    rt::Stage* stage();

    StageSource stageSource_;
    // Expires with the manager, so listeners it left behind can tell.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    bool useEmail_ = false;
    std::string signUpSource_ = "game";
    std::string listAddress_;
    std::shared_ptr<rt::Sprite> emailButton_;
    std::shared_ptr<rt::DisplayObjectContainer> signUpOverlay_;
    std::shared_ptr<rt::Loader> loader_;
    bool moduleSettled_ = false;
};

}  // namespace services
