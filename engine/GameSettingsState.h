#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <pugixml.hpp>
#include <string>

namespace rt {
class Stage;
class StyleSheet;
}  // namespace rt

namespace lumora {

class Menu;
class ViewPort;

// The engine-wide settings of one game module (defaults as a fresh engine has them); the static
// facade GameSettings reads and writes them in the engine context.
struct GameSettingsState {
    rt::Stage* stage = nullptr;
    std::shared_ptr<pugi::xml_document> xml = std::make_shared<pugi::xml_document>();
    Menu* startupMenu = nullptr;
    Menu* currentMenu = nullptr;
    Menu* previousMenu = nullptr;
    std::shared_ptr<rt::StyleSheet> styleSheet;
    std::function<void(const std::string&)> trackErrorExternalFunction;
    std::shared_ptr<ViewPort> gameViewPort;
    int32_t gameWidth = 640;
    int32_t gameHeight = 480;
    bool gameLoaded = false;
    std::string name = "null";
    int32_t id = -1;
    int32_t version = -1;
    bool editMode = false;
    bool useNewTriggers = false;
    bool convertToNewXML = false;
    bool gameSettingsAlreadyCreated = false;
};

}  // namespace lumora
