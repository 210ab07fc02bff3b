#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace rt {

// Who started a piece of work (a timer, a frame listener, an event listener, a sound).
// Each loaded module gets an owner of its own; killing it makes everything it started inert,
// so nothing of an unloaded module ever runs again. Owner 0 is the system and never dies.
using OwnerId = uint32_t;
inline constexpr OwnerId kSystemOwner = 0;

class Owners {
public:
    static OwnerId create(std::string name);
    static void kill(OwnerId id);
    static bool alive(OwnerId id);
    static std::string name(OwnerId id);
    // The owner on whose behalf code is running now; new work is tagged with it.
    static OwnerId current();
    // Runs fn when the owner is killed (at once if it already is dead).
    static void onKill(OwnerId id, std::function<void()> fn);

    // An error escaped from code run on behalf of an owner (a timer, a listener, a frame
    // handler). The owner's error handler hears of it; without one it goes to the debug sink.
    // Either way the loop goes on: one bad handler never takes the application down.
    using ErrorHandler = std::function<void(const std::string& message, int errorId)>;
    static void setErrorHandler(OwnerId id, ErrorHandler handler);
    static void reportError(OwnerId id, const std::string& message, int errorId);
    // Runs fn as `id`, turning anything it throws into reportError.
    static void runGuarded(OwnerId id, const std::function<void()>& fn);
};

// Makes `id` the current owner until the scope ends.
class OwnerScope {
public:
    explicit OwnerScope(OwnerId id);
    ~OwnerScope();
    OwnerScope(const OwnerScope&) = delete;
    OwnerScope& operator=(const OwnerScope&) = delete;

private:
    OwnerId previous_;
};

}  // namespace rt
