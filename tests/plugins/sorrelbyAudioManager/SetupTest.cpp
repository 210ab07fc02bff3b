/*
 * Checks what the plug-in sets up: the pieces built from the audio list, the channel names offered
 * as presets, the registered functions, and how trigger content and the Library lead to a piece
 * and its sound. Tests load the list they need and then inspect the manager, the Library or the
 * engine's function tables. Initiation can run again, which replaces the function objects but
 * keeps the pieces. Functions given arguments they cannot use return false and leave the state
 * alone.
 */
#include "tests/plugins/sorrelbyAudioManager/AudioFixture.h"

#include "engine/complexcodes/Action.h"
#include "engine/functions/Functions.h"

namespace lumora::audio::testing {
namespace {

class AudioSetupTest : public AudioFixture {};

TEST_F(AudioSetupTest, ListMakesOnePiecePerAudioElementOnce) {
    // The root's name does not matter, and both audios blocks are read in order. The note and the
    // audio outside the blocks are passed over, so five audio elements give four pieces.
    load(R"(<anyroot>
        <audios>
          <audio id="4" label="A" src="a.ogg"/>
          <audio id="5" label="B" src="b.ogg" channelName="music"/>
          <note id="9"/>
        </audios>
        <audio id="8" label="not inside audios"/>
        <audios><audio label="C" src="c.ogg" channelName=""/><audio id="6" channelName="music"/></audios>
      </anyroot>)");
    ASSERT_EQ(manager->audioPieces.size(), 4u);
    struct Expected {
        int id;
        const char* label;
        const char* channel;
    };
    // A missing id reads as 0 and a missing label as empty. A missing channelName becomes
    // "default", but one that is present and empty stays empty, as for piece C.
    const Expected expected[] = {{4, "A", "default"}, {5, "B", "music"}, {0, "C", ""}, {6, "", "music"}};
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(piece(i)->id, expected[i].id);
        EXPECT_EQ(piece(i)->label, expected[i].label);
        EXPECT_EQ(piece(i)->channelName, expected[i].channel);
        // The elements above carry no type attribute, so the type comes from the piece itself and
        // not from the list.
        EXPECT_EQ(piece(i)->type, "SORRELBYAUDIOMANAGER_AUDIO");
        EXPECT_EQ(piece(i)->returnType, "SORRELBYAUDIOMANAGER_AUDIO");
        // This is the prefix that trigger codes put before an id, as in
        // ^SORRELBYAUDIOMANAGER_AUDIO@3.
        EXPECT_EQ(piece(i)->complexCodeVariableIdentifier, "^SORRELBYAUDIOMANAGER_AUDIO@");
        EXPECT_TRUE(piece(i)->loop);
    }
    // Names stand in order of first use and without repeats: two pieces use "music", yet it is
    // listed once.
    EXPECT_EQ(manager->channelNames, (std::vector<std::string>{"default", "music", ""}));
    EXPECT_EQ(Functions::presets()[audio::Setup::kChannelNamesPreset],
              (PresetChoices{{"default", "default"}, {"music", "music"}, {"", ""}}));

    // A later initiation replaces the functions but makes no second set of pieces.
    FunctionBase* before = Actions::findActionFunction("sorrelbyAudioManager-playAudio");
    // Decoded triggers point straight at the pieces, so a repeated initiation must keep the
    // existing ones.
    manager->afterPreloader();
    EXPECT_EQ(manager->audioPieces.size(), 4u);
    EXPECT_NE(Actions::findActionFunction("sorrelbyAudioManager-playAudio"), before);
}

TEST_F(AudioSetupTest, WithoutAListThereAreNoPiecesButEveryFunction) {
    load("", false);
    EXPECT_TRUE(manager->audioPieces.empty());
    // With no pieces the preset is not filed at all, rather than filed as an empty list.
    EXPECT_EQ(Functions::presets().count(audio::Setup::kChannelNamesPreset), 0u);
    for (const char* key : {"playAudio", "playAudioOnce", "stopAudio", "setChannelVolume", "PluginPauseAudio",
                            "PluginUnPauseAudio"})
        EXPECT_TRUE(Actions::findActionFunction(std::string("sorrelbyAudioManager-") + key)) << key;
    EXPECT_TRUE(Values::findValueFunction("sorrelbyAudioManager-getChannelVolume"));
    // The system actions keep the base's builder fields and take no arguments.
    EXPECT_EQ(Actions::findActionFunction("sorrelbyAudioManager-PluginPauseAudio")->amountOfVariables(), 0);
    EXPECT_EQ(Actions::findActionFunction("sorrelbyAudioManager-setChannelVolume")->amountOfVariables(), 2);
}

TEST_F(AudioSetupTest, TriggerContentNamesPiecesByTypeAndIdInBothForms) {
    load();
    // The number after @ is the piece's id, not its index, so 3 leads to piece(2).
    auto* coded = decoded<Action>("action[sorrelbyAudioManager-playAudio, ^SORRELBYAUDIOMANAGER_AUDIO@3]");
    ASSERT_TRUE(coded->decifered);
    EXPECT_EQ(coded->chosenVariables.at(0), piece(2));

    // Switches to the element form before the action is set up. There the tag name gives the type
    // and its text gives the id, so 2 leads to piece(1).
    EngineContext::current().settings.useNewTriggers = true;
    pugi::xml_document doc;
    doc.load_string(R"(<action><chosenFunction>sorrelbyAudioManager-stopAudio</chosenFunction>
        <SORRELBYAUDIOMANAGER_AUDIO>2</SORRELBYAUDIOMANAGER_AUDIO></action>)");
    auto* element = Variables::make<Action>(doc.child("action"));
    element->setup();
    ASSERT_TRUE(element->decifered);
    EXPECT_EQ(element->chosenVariables.at(0), piece(1));
}

TEST_F(AudioSetupTest, SoundIsDecodedOnceAndSharedByPiecesOfOnePath) {
    load();
    ASSERT_TRUE(action("playAudio", {piece(2)}));
    // The decoded sound took the place of the bytes.
    EXPECT_EQ(Library::getByteArray(kMusic), nullptr);
    LibrarySound decodedSound = Library::getSound(kMusic);
    ASSERT_NE(decodedSound, nullptr);
    // This piece has the same src and the bytes are already gone, so it can sound only from the
    // stored sound.
    ASSERT_TRUE(action("playAudio", {piece(0)}));
    EXPECT_EQ(Library::getSound(kMusic), decodedSound);
    // Two independent playbacks of one sound.
    EXPECT_EQ(output->activeVoices(), 2);
    EXPECT_NE(piece(0)->playback(), piece(2)->playback());
}

TEST_F(AudioSetupTest, MissingSoundIsReportedAndTriedAgainLater) {
    load(R"(<xml><audios><audio id="1" label="Gone" src="gone.ogg"/></audios></xml>)");
    // True says that the argument was a piece, not that a sound began.
    EXPECT_TRUE(action("playAudio", {piece(0)}));
    EXPECT_FALSE(piece(0)->isPlaying());
    EXPECT_EQ(output->activeVoices(), 0);
    EXPECT_TRUE(trace.contains("Audio is still null:<audio id=\"1\" label=\"Gone\" src=\"gone.ogg\""));

    // Filing the bytes under the same path is enough for the next play, since the earlier miss is
    // not remembered. They are MP3 data under an .ogg name, so the format is not judged by the
    // extension.
    Library::setByteArray("gone.ogg", readSound("tone.mp3"));
    action("playAudio", {piece(0)});
    EXPECT_TRUE(piece(0)->isPlaying());
    EXPECT_EQ(output->activeVoices(), 1);
}

TEST_F(AudioSetupTest, MissingOrWrongArgumentsGiveFalseAndChangeNothing) {
    load();
    // Its text equals the id of a real piece, yet text is not looked up as an id: the argument
    // must be the piece itself.
    VariableBase* notAPiece = text("3");
    EXPECT_FALSE(action("playAudio", {}));
    EXPECT_FALSE(action("playAudio", {nullptr}));
    EXPECT_FALSE(action("playAudioOnce", {notAPiece}));
    EXPECT_FALSE(action("stopAudio", {}));
    EXPECT_FALSE(action("setChannelVolume", {text("default")}));
    EXPECT_FALSE(action("getChannelVolume", {}, text("")));
    EXPECT_EQ(output->activeVoices(), 0);
    // The call with a channel but no volume must not leave an entry behind.
    EXPECT_TRUE(manager->channelVolumes.empty());
}

TEST_F(AudioSetupTest, InstalledFactoryMakesTheManagerWhenTheEngineAsks) {
    audio::Setup::install();
    EngineContext::current().hooks().createPlugin(EngineHooks::Plugin::AudioManager);
    // The factory is removed before the checks, because a failed ASSERT leaves the test at once
    // and would keep it installed for later tests.
    ScriptHooks::setPluginFactory(EngineHooks::Plugin::AudioManager, nullptr);
    ASSERT_NE(audio::Setup::reference(), nullptr);
    EXPECT_EQ(PlayerPluginInterfacer::pluginsLoaded().back(), audio::Setup::reference());
}

}  // namespace
}  // namespace lumora::audio::testing
