/*
 * Ties a command to an object's click through one listener whose closure owns the adapter.
 * Removing that listener can therefore drop the last reference to the adapter, so the click path
 * and dispose() each hold a shared pointer to it while they work.
 */
#include "qvgamewrapper/ui/StageButtonAdapter.h"

#include "runtime/display/DisplayObject.h"
#include "runtime/display/DisplayObjectContainer.h"

namespace qvgamewrapper::ui {

std::shared_ptr<StageButtonAdapter> StageButtonAdapter::bind(const std::shared_ptr<rt::DisplayObject>& object,
                                                             std::shared_ptr<ICommand> cmd) {
    std::shared_ptr<StageButtonAdapter> adapter(new StageButtonAdapter());
    // The adapter returned here has no object and no command, so bound() is false and dispose()
    // finds nothing to remove.
    if (!object || !cmd || object->hasEventListener(rt::MouseEvent::CLICK)) return adapter;
    adapter->button_ = object;
    adapter->cmd_ = std::move(cmd);
    adapter->listener_ = object->addEventListener(rt::MouseEvent::CLICK, [adapter](rt::Event& e) { adapter->onClick(e); });
    return adapter;
}

void StageButtonAdapter::onClick(rt::Event& event) {
    // Keep the adapter alive while its command runs: the command may dispose it.
    std::shared_ptr<StageButtonAdapter> self = shared_from_this();
    // The local copy keeps the command alive if execute() disposes the adapter, which resets the
    // member.
    if (std::shared_ptr<ICommand> cmd = cmd_) cmd->execute();
    event.preventDefault();
    event.stopImmediatePropagation();
}

void StageButtonAdapter::dispose() {
    std::shared_ptr<rt::DisplayObject> object = button_.lock();
    std::shared_ptr<StageButtonAdapter> self = shared_from_this();  // the listener held the last reference
    cmd_.reset();
    button_.reset();
    // Also the way out for a second dispose() and for an object that has already been destroyed.
    if (!object) return;
    object->removeEventListener(rt::MouseEvent::CLICK, listener_);
    listener_ = {};
    if (rt::DisplayObjectContainer* parent = object->parent()) parent->removeChild(object.get());
}

}  // namespace qvgamewrapper::ui
