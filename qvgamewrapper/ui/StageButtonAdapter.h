#pragma once
#include <memory>

#include "qvgamewrapper/ui/ICommand.h"
#include "runtime/events/EventDispatcher.h"

namespace rt {
class DisplayObject;
}

namespace qvgamewrapper::ui {

// Turns a display object into a button: its click runs a command and goes no further (no
// other listener on it or on its ancestors hears that click). An object that already listens
// for clicks itself (an earlier adapter or any other code) is left as it is, so binding the
// same object twice keeps the first binding only.
//
// Callers keep no reference: the adapter lives as long as the click listener it registered.
class StageButtonAdapter : public std::enable_shared_from_this<StageButtonAdapter> {
public:
    // Binds, or declines and gives an adapter that holds nothing.
    static std::shared_ptr<StageButtonAdapter> bind(const std::shared_ptr<rt::DisplayObject>& object,
                                                    std::shared_ptr<ICommand> cmd);

    // Whether the adapter bound its object.
    bool bound() const { return cmd_ != nullptr; }
    std::shared_ptr<rt::DisplayObject> button() const { return button_.lock(); }
    const std::shared_ptr<ICommand>& cmd() const { return cmd_; }

    // Removes the click listener, forgets the command, takes the object off its parent and
    // forgets it. Does nothing for an adapter that declined.
    void dispose();

private:
    StageButtonAdapter() = default;
    void onClick(rt::Event& event);

    // The object holds the listener that holds the adapter, so the adapter only refers back.
    std::weak_ptr<rt::DisplayObject> button_;
    std::shared_ptr<ICommand> cmd_;
    rt::ListenerHandle listener_;
};

}  // namespace qvgamewrapper::ui
