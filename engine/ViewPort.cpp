#include "engine/ViewPort.h"

#include "engine/GameDocument.h"
#include "engine/GameSettings.h"
#include "runtime/display/Stage.h"
#include "runtime/text/Clipboard.h"

namespace lumora {
namespace {
constexpr int kKeyC = 67;
constexpr int kKeyD = 68;
}  // namespace

ViewPort::ViewPort() : mainDisplay(std::make_shared<rt::Sprite>()) {}

std::shared_ptr<ViewPort> ViewPort::create() { return std::shared_ptr<ViewPort>(new ViewPort()); }

void ViewPort::update() {
    addChild(mainDisplay);  // moves it to the top when it is a child already
    if (shortcutsArmed_) return;
    shortcutsArmed_ = true;
    // Keys reach the stage (or bubble up to it from the focus); listen there while on stage.
    auto listenOnStage = [this](rt::Event&) {
        rt::Stage* s = stage();
        if (!s || stageListener_) return;
        // The stage may outlive the game, so the listener holds the view port weakly.
        std::weak_ptr<rt::EventDispatcher> self = weak_from_this();
        stageListener_ = s->addEventListener(rt::KeyboardEvent::KEY_DOWN, [self](rt::Event& e) {
            auto alive = std::static_pointer_cast<ViewPort>(self.lock());
            auto* key = e.as<rt::KeyboardEvent>();
            if (alive && key) alive->onKeyDown(key->keyCode, key->ctrlKey);
        });
    };
    keyListener_ = addEventListener(rt::Event::ADDED_TO_STAGE, listenOnStage);
    if (stage()) {
        rt::Event now(rt::Event::ADDED_TO_STAGE);
        listenOnStage(now);
    }
}

void ViewPort::onKeyDown(int keyCode, bool ctrl) {
    if (!ctrl) return;
    GameSettingsState& s = GameSettings::get();
    if (keyCode == kKeyD) {
        s.editMode = !s.editMode;
    } else if (keyCode == kKeyC && s.editMode) {
        rt::Clipboard::system().putText(GameDocument::toText(*s.xml));
    }
}

}  // namespace lumora
