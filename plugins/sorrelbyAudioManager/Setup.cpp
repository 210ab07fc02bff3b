/*
 * Builds the audio manager's part of the engine: the actions scripts call, the pieces they act on,
 * and the channel data both share. afterPreloader reads the data file, files the functions and
 * then makes the pieces. Each new piece looks the manager up through reference and adds itself and
 * its channel name, so data flows back here from the AudioPiece constructor.
 */
#include "plugins/sorrelbyAudioManager/Setup.h"

#include <algorithm>

#include "engine/Library.h"
#include "engine/events/ScriptHooks.h"
#include "engine/functions/Functions.h"
#include "engine/pluginSystem/PlayerPluginInterfacer.h"
#include "engine/variables/Variables.h"
#include "plugins/sorrelbyAudioManager/AudioAction.h"
#include "plugins/sorrelbyAudioManager/AudioPiece.h"
#include "plugins/sorrelbyAudioManager/ChannelVolume.h"
#include "plugins/sorrelbyAudioManager/PauseAll.h"

namespace lumora::audio {

namespace {

// Prefixes an operation with the plug-in's word: "playAudio" becomes
// "sorrelbyAudioManager-playAudio".
std::string key(const char* operation) { return std::string(Setup::kTypeWord) + "-" + operation; }

// These are macros because adjacent string literals are joined at compile time, which constants
// would not allow.
#define PIECE_ARG "{0, null, audio file, VARIABLEBASED, SORRELBYAUDIOMANAGER_AUDIO}"
#define CHANNEL_ARG "{0, null, audio file, VARIABLEBASED, plugin-sorrelbyAudioManager-channelNames}"

}  // namespace

Setup::Setup() = default;

// Gives the first loaded plug-in of this type, so with two managers loaded the pieces would
// register with the earlier one.
Setup* Setup::reference() {
    for (PlayerPluginInterfacerBase* plugin : PlayerPluginInterfacer::pluginsLoaded())
        if (auto* manager = dynamic_cast<Setup*>(plugin)) return manager;
    return nullptr;
}

void Setup::afterPreloader() {
    // The data must be read before loadVariablesIntoSystem, which does nothing without it.
    xml = Library::getXML(kDataFile);
    registerFunctions();
    loadVariablesIntoSystem();
}

void Setup::registerFunctions() {
    using Op = AudioAction::Operation;
    actionFunctions[key("playAudio")] =
        Functions::create<AudioAction>(Op::Play, key("playAudio"), "AudioManager - Play audio", "Play: " PIECE_ARG);
    actionFunctions[key("playAudioOnce")] = Functions::create<AudioAction>(
        Op::PlayOnce, key("playAudioOnce"), "AudioManager - Play audio once", "Play: " PIECE_ARG " once");
    actionFunctions[key("stopAudio")] =
        Functions::create<AudioAction>(Op::Stop, key("stopAudio"), "AudioManager - Stop audio", "Stop: " PIECE_ARG);
    // Both volume functions keep a reference to this manager, so they must not run after it is
    // destroyed.
    actionFunctions[key("setChannelVolume")] = Functions::create<ChannelVolume>(
        *this, ChannelVolume::Operation::Set, key("setChannelVolume"), "AudioManager - Set Channel Volume",
        "Set channel " CHANNEL_ARG " to volume {1, null, 0-1, VARIABLEBASED, NUMBER}");
    valueFunctions[key("getChannelVolume")] =
        Functions::create<ChannelVolume>(*this, ChannelVolume::Operation::Get, key("getChannelVolume"),
                                         "AudioManager - Get Channel Volume", "Get the channel " CHANNEL_ARG " volume");
    systemActionFunctions[key("PluginPauseAudio")] = Functions::create<PauseAll>(true);
    systemActionFunctions[key("PluginUnPauseAudio")] = Functions::create<PauseAll>(false);
}

void Setup::loadVariablesIntoSystem() {
    // Functions are filed again at each step, but pieces are made once. Missing data returns
    // before the flag is set, so a later step can still load them.
    if (!xml || hasLoadedIntoSystem) return;
    hasLoadedIntoSystem = true;
    for (pugi::xml_node audios : xml->document_element().children("audios"))
        for (pugi::xml_node element : audios.children("audio")) Variables::make<AudioPiece>(element);
}

void Setup::addChannelName(const std::string& name) {
    // Names keep the order in which they first appear: "default", "music", "default" gives two
    // entries. The preset is rebuilt even for a known name, with the same text in both halves of
    // each choice.
    if (std::find(channelNames.begin(), channelNames.end(), name) == channelNames.end()) channelNames.push_back(name);
    PresetChoices choices;
    for (const std::string& channel : channelNames) choices.emplace_back(channel, channel);
    Functions::presets()[kChannelNamesPreset] = std::move(choices);
}

// Stores the number as given; ChannelVolume clamps it before calling.
void Setup::setVolume(const std::string& name, double volume) { channelVolumes[name] = volume; }

double Setup::getVolume(const std::string& name) {
    // try_emplace leaves an existing entry alone, so a channel set to 0.4 gives 0.4 and an unknown
    // one gives 1.
    auto [it, inserted] = channelVolumes.try_emplace(name, 1.0);
    return it->second;
}

void Setup::install() {
    ScriptHooks::setPluginFactory(EngineHooks::Plugin::AudioManager, [] { PlayerPluginInterfacer::create<Setup>(); });
}

}  // namespace lumora::audio
