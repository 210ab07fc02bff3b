#pragma once
#include <functional>
#include <string>
#include <vector>

namespace qvgamewrapper {

// Passes the name of every game command on to whoever listens (the app controller), after the
// game host has handled it. Listeners are called in the order they were bound; there is no
// removal, the one listener lives as long as the host.
class Signaller {
public:
    using Callback = std::function<void(const std::string&)>;

    void bind(Callback callback);
    void dispatch(const std::string& name) const;

private:
    std::vector<Callback> callbacks_;
};

}  // namespace qvgamewrapper
