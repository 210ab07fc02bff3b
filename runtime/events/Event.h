/*
 * An event carries a type name, fixed flags for bubbling and cancelling, and the state of its
 * current dispatch. EventDispatcher, a friend, writes the phase and targets, while listeners steer
 * the dispatch through the stop and prevent methods. The derived classes add data for their kind
 * of event and choose its flags in their constructors. Listeners receive a plain Event and reach
 * that data with as().
 */
#pragma once
#include <memory>
#include <string>

namespace rt {

class EventDispatcher;

// None applies before and after a dispatch; the others tell a listener which part of the route is
// running.
enum class EventPhase { None = 0, Capturing = 1, AtTarget = 2, Bubbling = 3 };

// An event travelling through the display tree or sent by any dispatcher.
class Event {
public:
    // Event types used by the runtime.
    static constexpr const char* ADDED = "added";
    static constexpr const char* ADDED_TO_STAGE = "addedToStage";
    static constexpr const char* REMOVED = "removed";
    static constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";
    // Along with ACTIVATE and DEACTIVATE, this is a broadcast type: adding a non-capture listener
    // for it enters the dispatcher in the broadcast registry.
    static constexpr const char* ENTER_FRAME = "enterFrame";
    static constexpr const char* RESIZE = "resize";
    static constexpr const char* ACTIVATE = "activate";
    static constexpr const char* DEACTIVATE = "deactivate";
    static constexpr const char* CHANGE = "change";
    static constexpr const char* COMPLETE = "complete";
    static constexpr const char* INIT = "init";
    static constexpr const char* OPEN = "open";
    static constexpr const char* CLOSE = "close";
    static constexpr const char* UNLOAD = "unload";
    static constexpr const char* SOUND_COMPLETE = "soundComplete";
    static constexpr const char* EXITING = "exiting";

    // Type and flags have no setters, so listeners cannot change how the event travels except by
    // stopping it.
    explicit Event(std::string type, bool bubbles = false, bool cancelable = false)
        : type_(std::move(type)), bubbles_(bubbles), cancelable_(cancelable) {}
    virtual ~Event() = default;
    // A copy takes the dispatch state along, including targets, phase and a prevented default.
    Event(const Event&) = default;
    Event& operator=(const Event&) = default;

    const std::string& type() const { return type_; }
    bool bubbles() const { return bubbles_; }
    bool cancelable() const { return cancelable_; }
    EventPhase eventPhase() const { return phase_; }
    // The object the event was sent to, and the one whose listeners run now.
    EventDispatcher* target() const { return target_; }
    // Null again once the dispatch ends, whereas target() keeps its last value.
    EventDispatcher* currentTarget() const { return currentTarget_; }

    // The remaining listeners of the current object still run; the event just goes no further.
    void stopPropagation() { stopped_ = true; }
    void stopImmediatePropagation() {
        // Both flags are needed: the listener loop tests stoppedImmediate_, and the walk from
        // object to object tests stopped_.
        stopped_ = true;
        stoppedImmediate_ = true;
    }
    void preventDefault() {
        // Without cancelable_ the request has no effect, and dispatchEvent still answers true.
        if (cancelable_) defaultPrevented_ = true;
    }
    bool isDefaultPrevented() const { return defaultPrevented_; }
    bool propagationStopped() const { return stopped_; }

    template <class T>
    T* as() {
        // Null when the event is of another class, so the result must be checked unless the type
        // is certain.
        return dynamic_cast<T*>(this);
    }
    template <class T>
    const T* as() const {
        return dynamic_cast<const T*>(this);
    }

private:
    friend class EventDispatcher;
    std::string type_;
    bool bubbles_;
    bool cancelable_;
    EventPhase phase_ = EventPhase::None;
    // Neither pointer owns its dispatcher. Reading target() after the dispatch requires that
    // object to be still alive.
    EventDispatcher* target_ = nullptr;
    EventDispatcher* currentTarget_ = nullptr;
    // The two stop flags are cleared at the start of each dispatch, and for each dispatcher in
    // turn during a broadcast.
    bool stopped_ = false;
    bool stoppedImmediate_ = false;
    // No method clears this, so it also holds for later dispatches of the same event.
    bool defaultPrevented_ = false;
};

// Pointer events, with the position on the stage and in the current target's coordinates.
class MouseEvent : public Event {
public:
    static constexpr const char* CLICK = "click";
    static constexpr const char* MOUSE_DOWN = "mouseDown";
    static constexpr const char* MOUSE_UP = "mouseUp";
    static constexpr const char* MOUSE_MOVE = "mouseMove";
    static constexpr const char* MOUSE_OVER = "mouseOver";
    static constexpr const char* MOUSE_OUT = "mouseOut";
    static constexpr const char* ROLL_OVER = "rollOver";
    static constexpr const char* ROLL_OUT = "rollOut";

    // Pointer events are not cancelable, so preventDefault() does nothing on them.
    explicit MouseEvent(std::string type, bool bubbles = true) : Event(std::move(type), bubbles, false) {}
    double stageX = 0, stageY = 0;
    // Filled in for each listener from the current target's transform.
    double localX = 0, localY = 0;
    bool ctrlKey = false, shiftKey = false, altKey = false, buttonDown = false;
    // Shared ownership keeps this object alive as long as the event, unlike the raw target
    // pointers.
    std::shared_ptr<EventDispatcher> relatedObject;
};

class KeyboardEvent : public Event {
public:
    static constexpr const char* KEY_DOWN = "keyDown";
    static constexpr const char* KEY_UP = "keyUp";
    // Key codes the system relies on.
    static constexpr int BACK = 16777238;
    static constexpr int MENU = 16777234;
    static constexpr int SEARCH = 16777247;

    // Bubbles and can be cancelled: a listener anywhere on the route can make dispatchEvent answer
    // false.
    explicit KeyboardEvent(std::string type) : Event(std::move(type), true, true) {}
    int keyCode = 0;
    unsigned charCode = 0;  // the Unicode character typed, 0 when none
    bool ctrlKey = false, shiftKey = false, altKey = false;
};

class FocusEvent : public Event {
public:
    static constexpr const char* FOCUS_IN = "focusIn";
    static constexpr const char* FOCUS_OUT = "focusOut";
    // Bubbles but cannot be cancelled, so listeners can observe a focus change but not refuse it
    // through the event.
    explicit FocusEvent(std::string type) : Event(std::move(type), true, false) {}
    std::shared_ptr<EventDispatcher> relatedObject;
};

class TextEvent : public Event {
public:
    static constexpr const char* TEXT_INPUT = "textInput";
    static constexpr const char* LINK = "link";
    // In the initialiser the inner name is the parameter, which hides the member of the same name.
    TextEvent(std::string type, std::string text) : Event(std::move(type), true, true), text(std::move(text)) {}
    std::string text;
};

class ProgressEvent : public Event {
public:
    static constexpr const char* PROGRESS = "progress";
    // Does not bubble, so parents of the target hear of progress only through capture listeners.
    ProgressEvent(double loaded, double total) : Event(PROGRESS), bytesLoaded(loaded), bytesTotal(total) {}
    // A double counts whole bytes exactly up to 2^53, far beyond 32-bit sizes.
    double bytesLoaded;
    // Test for 0 before dividing to get a fraction.
    double bytesTotal;  // 0 when the size is not known
};

class ErrorEvent : public Event {
public:
    static constexpr const char* ERROR = "error";
    static constexpr const char* IO_ERROR = "ioError";
    static constexpr const char* SECURITY_ERROR = "securityError";
    static constexpr const char* UNCAUGHT_ERROR = "uncaughtError";
    // Does not bubble but is cancelable, so a listener can mark the error as handled with
    // preventDefault().
    ErrorEvent(std::string type, std::string text, int errorId = 0)
        : Event(std::move(type), false, true), text(std::move(text)), errorID(errorId) {}
    std::string text;
    int errorID;
    // Not set by the constructor; it stays empty unless the sender fills it in.
    std::string stackTrace;
};

class StatusEvent : public Event {
public:
    static constexpr const char* STATUS = "status";
    StatusEvent(std::string code, std::string level) : Event(STATUS), code(std::move(code)), level(std::move(level)) {}
    std::string code;
    std::string level;
};

class HTTPStatusEvent : public Event {
public:
    static constexpr const char* HTTP_STATUS = "httpStatus";
    // Neither bubbles nor can be cancelled; it only reports the number.
    explicit HTTPStatusEvent(int status) : Event(HTTP_STATUS), status(status) {}
    int status;
};

}  // namespace rt
