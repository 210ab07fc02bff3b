#pragma once
#include <memory>

#include "qvgamewrapper/AppController.h"

namespace rt {
class DisplayObjectContainer;
class Loader;
}  // namespace rt

namespace qvgamewrapper {

// Runs the packaged game module with a plain module loader beneath the host's children, as
// the application did before it had a host: the game plays, but nothing binds to it yet. A game
// module that cannot run is reported as an error and ends the application with status 1.
class PlainGameController final : public AppController {
public:
    static constexpr const char* kGameModule = "game.mod";

    explicit PlainGameController(std::weak_ptr<rt::DisplayObjectContainer> host) : host_(std::move(host)) {}
    void start() override;
    const std::shared_ptr<rt::Loader>& loader() const { return loader_; }

private:
    std::weak_ptr<rt::DisplayObjectContainer> host_;
    std::shared_ptr<rt::Loader> loader_;
};

}  // namespace qvgamewrapper
