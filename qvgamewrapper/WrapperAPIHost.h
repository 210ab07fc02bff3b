#pragma once
#include <memory>
#include <string>

namespace services {
class IGameServicesAPI;
}

namespace qvgamewrapper {

class AppContext;
namespace urlHandlers {
class IURLHandler;
}

// What the wrapper API needs of the game host that owns it: the store context in use, the
// link handler, the log sink, the game-services object and the app controller's more-games
// screen. The game host implements it.
class WrapperAPIHost {
public:
    virtual ~WrapperAPIHost() = default;

    // The store context in use now (a context switch replaces it).
    virtual std::shared_ptr<AppContext> currentContext() const = 0;
    // The link handler the context had when the host was made.
    virtual std::shared_ptr<urlHandlers::IURLHandler> linkHandler() const = 0;
    // The host's log sink: level 0 is information, any other level an error.
    virtual void writeLog(const std::string& text, int level) = 0;
    // None before start-up sets it.
    virtual std::shared_ptr<services::IGameServicesAPI> gameServices() const = 0;
    // The app controller's more-games screen: `baseURL` empty for the context's own pages.
    virtual void showMoreGames(const std::string& category, const std::string& baseURL) = 0;
};

}  // namespace qvgamewrapper
