#pragma once
#include <string>

namespace qvgamewrapper {

// What the game host asks of the app controller that created it. The controller also hears
// every game command by name through the host's signaller, which it binds itself.
class GameWrapperController {
public:
    virtual ~GameWrapperController() = default;
    // Opens the more-games screen; empty texts mean no category and the context's own pages.
    virtual void showMoreGames(const std::string& category = "", const std::string& baseURL = "") = 0;
};

}  // namespace qvgamewrapper
