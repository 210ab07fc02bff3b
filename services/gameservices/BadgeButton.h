#pragma once
#include <functional>
#include <memory>
#include <string>

namespace rt {
class Bitmap;
class Sprite;
class TextField;
}  // namespace rt

namespace services {

// The store button of a rewards provider: a container holding the button face (a picture
// embedded in the host) and a badge text at (65, 70), 40 wide, in the embedded "Cooper Black",
// 20 px, white and centred. It stands at the stage's top-left corner while it is shown.
class BadgeButton {
public:
    static constexpr double kBadgeX = 65;
    static constexpr double kBadgeY = 70;
    static constexpr double kBadgeWidth = 40;
    static constexpr double kBadgeSize = 20;
    static constexpr unsigned kBadgeColor = 0xFFFFFF;

    // `facePicture`: the face's file among the host's embedded files; a missing face leaves
    // the badge alone in the container. `onClick` runs on every click on the button.
    BadgeButton(const std::string& facePicture, std::function<void()> onClick);
    // Takes the button off the stage; its click does nothing from then on.
    ~BadgeButton();
    BadgeButton(const BadgeButton&) = delete;
    BadgeButton& operator=(const BadgeButton&) = delete;

    void setBadge(const std::string& text);
    std::string badge() const;

    // Puts the button on top of the host's stage at (0, 0), or moves it to the top when it is
    // there already.
    void show();
    // Removes the button when it is on the stage.
    void hide();
    bool onStage() const;

    const std::shared_ptr<rt::Sprite>& display() const { return container_; }

private:
    std::shared_ptr<rt::Sprite> container_;
    std::shared_ptr<rt::TextField> badge_;
    std::shared_ptr<std::function<void()>> onClick_;
};

}  // namespace services
