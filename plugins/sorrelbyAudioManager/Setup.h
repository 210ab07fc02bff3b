#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/pluginSystem/PlayerPluginInterfacerBase.h"

namespace lumora::audio {

class AudioPiece;

// The audio manager plug-in: reads the audio list, makes one audio piece per listed sound
// (once for the life of the module), keeps the channel names and volumes, and files its
// actions, its value and its two system actions at every after-preloader step.
class Setup : public PlayerPluginInterfacerBase {
public:
    static constexpr const char* kTypeWord = "sorrelbyAudioManager";
    static constexpr const char* kDataFile = "plugins/sorrelbyAudioManager/plugin-data.xml";
    static constexpr const char* kChannelNamesPreset = "plugin-sorrelbyAudioManager-channelNames";

    Setup();

    // The audio manager of the engine in use, or none.
    static Setup* reference();

    std::vector<AudioPiece*> audioPieces;
    std::vector<std::string> channelNames;
    std::map<std::string, double> channelVolumes;

    void afterPreloader() override;
    void loadVariablesIntoSystem() override;

    // Appends a new name and rewrites the channel-name preset from the list.
    void addChannelName(const std::string& name);
    void setVolume(const std::string& name, double volume);
    // The stored volume; a channel never set gets 1 stored.
    double getVolume(const std::string& name);

    // Makes the engine's start-up construct this plug-in when it creates the audio manager.
    static void install();

private:
    void registerFunctions();
};

}  // namespace lumora::audio
