#include "engine/GameSettings.h"

#include "engine/Convert.h"
#include "engine/EngineContext.h"
#include "engine/GameDocument.h"
#include "engine/Library.h"
#include "engine/ModuleEnvironment.h"
#include "engine/ViewPort.h"
#include "engine/menus/ItemBase.h"
#include "engine/menus/Menu.h"
#include "engine/menus/Menus.h"
#include "engine/variables/CustomVariables.h"
#include "engine/variables/SystemVariable.h"
#include "engine/variables/SystemVariables.h"
#include "engine/variables/Variables.h"
#include "runtime/core/Trace.h"
#include "runtime/text/StyleSheet.h"

namespace lumora {
namespace {
pugi::xml_node root() { return GameSettings::get().xml->document_element(); }

// Runs each item's hook; indexes, because a hook may switch menus or add items.
void runHooks(Menu* menu, std::function<void()> ItemBase::*hook) {
    for (size_t i = 0; i < menu->itemsInOrder.size(); ++i) {
        ItemBase* item = menu->itemsInOrder[i];
        if (item->*hook) (item->*hook)();
    }
}
}  // namespace

GameSettingsState& GameSettings::get() { return EngineContext::current().settings; }

void GameSettings::parseDefinition(const std::string& text) {
    std::string error;
    if (!GameDocument::parseInto(*get().xml, text, &error))
        rt::Trace::error(std::string(ModuleEnvironment::kDefinitionPath) + ": " + error);
}

void GameSettings::initiate(bool first) {
    GameSettingsState& s = get();
    EngineHooks& hooks = EngineContext::current().hooks();
    if (first) initiateVariables();
    Library::reload();

    s.styleSheet = std::make_shared<rt::StyleSheet>();
    if (!s.gameSettingsAlreadyCreated) {
        s.gameSettingsAlreadyCreated = true;
        // The frame event is broadcast, so items tick before the view port is on the stage. A
        // view port kept alive a little after its engine ended ticks nothing.
        ViewPort* viewPort = s.gameViewPort.get();
        viewPort->addEventListener(rt::Event::ENTER_FRAME, [viewPort](rt::Event&) {
            EngineContext* engine = EngineContext::peek();
            if (engine && engine->settings.gameViewPort.get() == viewPort) GameSettings::tick();
        });
    }
    legacyUpdate();
    hooks.afterPreloader();

    if (pugi::xml_node style = root().child("style")) {
        // Every problem is on the debug output; the error output has the first and a count, once:
        // the refresh parses the same text again.
        std::vector<std::string> problems = s.styleSheet->parseCSS(GameDocument::text(style));
        if (first && !problems.empty())
            rt::Trace::error(std::string(ModuleEnvironment::kDefinitionPath) + ": " + problems.front() +
                             (problems.size() > 1 ? " (and " + std::to_string(problems.size() - 1) + " more)" : ""));
    }
    Menus::load(*s.xml);
    hooks.fillRegistries();

    pugi::xml_node triggers = root().child("triggers");
    if (s.convertToNewXML && GameDocument::attr(triggers, "newSystem") != "true") hooks.convertToElementForm(triggers);
    if (GameDocument::attr(triggers, "newSystem") == "true") s.useNewTriggers = true;

    deciferAll();

    auto text = [](const char* label) -> const std::string* {
        SystemVariable* v = SystemVariables::getSystemVariableByLabel(label);
        return v ? &v->currentValue : nullptr;
    };
    if (auto* w = text("width")) s.gameWidth = Convert::toInt(*w);
    if (auto* h = text("height")) s.gameHeight = Convert::toInt(*h);
    if (auto* n = text("name")) s.name = *n;
    const std::string* id = text("id");
    s.id = id && !id->empty() ? Convert::toInt(*id) : -1;
    if (auto* v = text("version")) s.version = Convert::toInt(*v);

    s.gameViewPort->update();
}

void GameSettings::initiateVariables() {
    SystemVariables::load(*get().xml);
    CustomVariables::load(*get().xml);
}

void GameSettings::legacyUpdate() {
    if (!SystemVariables::getSystemVariable(11)) SystemVariables::setSystemVariable(11, "versionRandomHash", "STRING", "hash");
}

void GameSettings::deciferAll() {
    // The list grows while it is walked (decoding makes nodes); its size is read every step.
    for (size_t i = 0; i < Variables::size(); ++i) {
        VariableBase* node = Variables::at(i);
        if (node->asItem())
            node->setup();
        else if (node->contentKind() != VariableBase::ContentKind::None && !node->decifered)
            node->setup();
    }
}

void GameSettings::run() {
    GameSettingsState& s = get();
    s.gameLoaded = true;
    if (!s.currentMenu && s.startupMenu) s.currentMenu = s.startupMenu;
    menuChange();
}

void GameSettings::menuChange() {
    GameSettingsState& s = get();
    if (Menu* previous = s.previousMenu) {
        runHooks(previous, &ItemBase::onHide);
        raise("MENUHIDE", previous);
    }
    s.gameViewPort->mainDisplay->removeChildren();
    if (!s.currentMenu) return;
    Menu* shown = s.currentMenu;
    showMenu(shown, nullptr);
    raise("MENUCHANGE", shown);
}

void GameSettings::showMenu(Menu* menu, rt::DisplayObjectContainer* container) {
    if (!menu) return;
    raise("MENUSHOW", menu);
    rt::Sprite* shown = menu->display.get();
    if (!container) {
        get().gameViewPort->mainDisplay->addChild(menu->display);
    } else {
        // Refused when the menu is already inside the container, or the container inside the
        // menu (an overlay showing its own menu, directly or through other overlays).
        if (container == shown || container->contains(shown) || shown->contains(container)) return;
        container->addChild(menu->display);
    }
    shown->setVisible(true);
    menu->update();
    runHooks(menu, &ItemBase::onShow);
}

void GameSettings::tick() {
    if (Menu* menu = get().currentMenu) runHooks(menu, &ItemBase::tick);
}

void GameSettings::trackError(const std::string& text) {
    if (get().trackErrorExternalFunction) get().trackErrorExternalFunction(text);
}

void GameSettings::raise(const std::string& name, VariableBase* thing) {
    EngineContext::current().hooks().runEvent(name, thing);
}

}  // namespace lumora
