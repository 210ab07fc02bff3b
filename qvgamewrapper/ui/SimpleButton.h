#pragma once
#include <memory>

#include "qvgamewrapper/ui/ICommand.h"
#include "runtime/display/Sprite.h"
#include "runtime/events/EventDispatcher.h"

namespace rt {
class TextField;
}

namespace qvgamewrapper::ui {

// A drawn console button: a green rounded face with the command's label in white over a dark
// shadow. A click on it runs the command; the click goes on as usual.
class SimpleButton final : public rt::Sprite {
public:
    static constexpr const char* kFont = "Arial";
    static constexpr double kFontSize = 20;
    static constexpr uint32_t kLabelColor = 0xFFFFFF;
    static constexpr uint32_t kShadowColor = 0x2D2D2D;
    static constexpr uint32_t kOutlineColor = 0x1C501B;

    // Draws the button; call listen() once it is held by a shared pointer (create() does both).
    explicit SimpleButton(std::shared_ptr<ICommand> cmd);
    static std::shared_ptr<SimpleButton> create(std::shared_ptr<ICommand> cmd);

    const std::shared_ptr<ICommand>& cmd() const { return cmd_; }
    const std::shared_ptr<rt::TextField>& label() const { return label_; }
    const std::shared_ptr<rt::TextField>& shadow() const { return shadow_; }

    void listen();
    // Stops listening for clicks.
    void dispose();

private:
    std::shared_ptr<ICommand> cmd_;
    std::shared_ptr<rt::TextField> label_;
    std::shared_ptr<rt::TextField> shadow_;
    rt::ListenerHandle click_;
};

}  // namespace qvgamewrapper::ui
