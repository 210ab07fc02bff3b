#pragma once
#include <memory>
#include <pugixml.hpp>
#include <string>

#include "engine/pluginSystem/PlayerPluginInterfacerBase.h"

namespace lumora::bridge {

// The bridge plug-in: binds the game-side wrapper API on the first initiation that finds a
// stage, turns the wrapper's messages into engine events and state, pauses and resumes the
// audio manager with the application, and answers the device back key. Its functions are
// registered once, when it is constructed.
class Setup : public PlayerPluginInterfacerBase {
public:
    static constexpr const char* kTypeWord = "sorrelbyQVGameAPI";
    static constexpr const char* kGameStatesPreset = "plugin-sorrelbyQVGameAPI-gameStates";
    static constexpr const char* kInternalAdKind = "plugin-sorrelbyQVGameAPI-internalAd";
    static constexpr const char* kOnApiReady = "SORRELBYQVGAMEAPIPLUGIN-ONAPIREADY";
    static constexpr const char* kUnView = "SORRELBYQVGAMEAPIPLUGIN-UNVIEW";
    static constexpr const char* kReView = "SORRELBYQVGAMEAPIPLUGIN-REVIEW";
    static constexpr const char* kBackButtonPressed = "SORRELBYQVGAMEAPIPLUGIN-BACKBUTTONPRESSED";
    static constexpr const char* kPauseAudio = "sorrelbyAudioManager-PluginPauseAudio";
    static constexpr const char* kUnPauseAudio = "sorrelbyAudioManager-PluginUnPauseAudio";

    Setup();
    ~Setup() override;

    // The bridge of the engine in use, or none when it was not constructed.
    static Setup* reference();
    // "com.quorvane." and the game's name, lower-cased, white space removed.
    static std::string gameIdFor(const std::string& name);
    // Whether the game module's code may still reach the API: false once the module has quit.
    static bool gameRunning();

    bool apiReady() const { return apiReady_; }
    bool moreGamesVisible() const { return moreGamesVisible_; }
    bool alreadySetup() const { return alreadySetup_; }

    void afterPreloader() override;
    ItemBase* loadItem(pugi::xml_node element) override;

    // Makes the engine's start-up construct this plug-in when it creates the bridge.
    static void install();

private:
    void registerFunctions();
    void bind();
    void onContainerReady();
    void onPauseOrResume(const char* audioAction, const char* eventName);
    void onBackButton();
    static bool scriptsHoldBackButtonEvent();

    bool apiReady_ = false;
    bool moreGamesVisible_ = false;
    bool alreadySetup_ = false;
    // Held weakly by the API listeners, which then do nothing once the plug-in is gone.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace lumora::bridge
