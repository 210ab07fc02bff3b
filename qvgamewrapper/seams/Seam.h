#pragma once
#include <memory>
#include <utility>

namespace qvgamewrapper::seams {

// The one place where the host finds a collaborator that is built elsewhere: start-up installs
// the real object, tests install recorders. An empty seam means the collaborator is not there,
// and every caller treats that as "nothing to do" (or as the failure its own rules name).
// One slot per interface, process-wide, like the other statics of the host.
template <class Interface>
class Seam {
public:
    static std::shared_ptr<Interface> get() { return slot(); }
    // None empties the seam again.
    static void install(std::shared_ptr<Interface> object) { slot() = std::move(object); }
    static void reset() { slot().reset(); }

private:
    static std::shared_ptr<Interface>& slot() {
        static std::shared_ptr<Interface> object;
        return object;
    }
};

}  // namespace qvgamewrapper::seams
