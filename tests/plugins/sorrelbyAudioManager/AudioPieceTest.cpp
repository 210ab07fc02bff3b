/*
 * Checks how a single piece behaves over time: looping, playing once, stopping, pausing and
 * following its channel's volume. The tests call the plug-in's functions by key, step the clock,
 * and compare the piece's own state with the number of voices on the output. Both are needed
 * because they can differ: a paused piece still counts as playing while no voice is active. A
 * restart makes a new playback object, so a changed or unchanged playback() tells a restart from a
 * sound that was left alone.
 */
#include "tests/plugins/sorrelbyAudioManager/AudioFixture.h"

#include <cmath>
#include <limits>

namespace lumora::audio::testing {
namespace {

class AudioPieceTest : public AudioFixture {
protected:
    void SetUp() override {
        AudioFixture::SetUp();
        load();
        music = piece(2);
    }
    // Plays long enough for the tone (500 ms, some encoder padding) to end.
    void playThrough() {
        // Eight steps of 100 ms make 800 ms. The 500 ms tone ends once on the way, and a looping
        // piece is then well inside its second pass.
        for (int i = 0; i < 8; ++i) advance(100);
    }
    // Gives -1 without a playback, so a silent piece cannot be mistaken for one standing at 0.
    double position() { return music->playback() ? music->playback()->position() : -1; }

    AudioPiece* music = nullptr;
};

TEST_F(AudioPieceTest, PlayLoopsFromTheBeginningAndRestartsWhenPlayedAgain) {
    ASSERT_TRUE(action("playAudio", {music}));
    // Kept for comparison: after the tone has ended, a different playback object shows that the
    // loop began a new pass.
    auto first = music->playback();
    ASSERT_TRUE(first);
    playThrough();
    ASSERT_TRUE(music->playback());
    EXPECT_NE(music->playback(), first);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(output->activeVoices(), 1);

    // Moves the playback away from 0, so the position of 0 checked below must come from the
    // restart.
    advance(100);
    auto current = music->playback();
    action("playAudio", {music});
    EXPECT_NE(music->playback(), current);
    EXPECT_EQ(position(), 0);
    EXPECT_EQ(output->activeVoices(), 1);  // never more than one playback per piece
}

TEST_F(AudioPieceTest, PlayFollowsAPointedVariableWhileStopAndPlayOnceWantThePieceItself) {
    VariableBase* holder = text("");
    // The holder is an ordinary variable that points at the piece. playAudio follows the pointer;
    // the other two look at the argument itself, return false and leave the running playback as it
    // was.
    holder->currentVariableBase = music;
    EXPECT_TRUE(action("playAudio", {holder}));
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FALSE(action("stopAudio", {holder}));
    EXPECT_FALSE(action("playAudioOnce", {holder}));
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(output->activeVoices(), 1);
}

TEST_F(AudioPieceTest, PlayOnceEndsButLaterPlaysStillLoop) {
    ASSERT_TRUE(action("playAudioOnce", {music}));
    playThrough();
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(output->activeVoices(), 0);
    // Playing once leaves the piece's loop flag set. If it cleared the flag, the playAudio below
    // would fall silent after one pass.
    EXPECT_TRUE(music->loop);

    action("playAudio", {music});
    playThrough();
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(output->activeVoices(), 1);
}

TEST_F(AudioPieceTest, StopEndsThePlaybackWithoutARestart) {
    action("playAudio", {music});
    advance(100);
    ASSERT_TRUE(action("stopAudio", {music}));
    EXPECT_FALSE(music->isPlaying());
    // Runs past the point where the tone would have ended, to show that a stop is not taken for a
    // natural end, which would loop.
    playThrough();
    EXPECT_EQ(output->activeVoices(), 0);
    EXPECT_TRUE(action("stopAudio", {music}));  // stopping a silent piece is harmless
}

TEST_F(AudioPieceTest, UnpauseGoesOnWhereThePauseStopped) {
    action("playAudio", {music});
    advance(200);
    ASSERT_TRUE(action("PluginPauseAudio"));
    EXPECT_TRUE(music->paused());
    EXPECT_TRUE(music->isPlaying());  // still counts as playing
    EXPECT_EQ(output->activeVoices(), 0);

    // These 800 ms are longer than the whole tone, so a position that ran on during the pause
    // could not come back as 200.
    playThrough();  // time passes while paused
    ASSERT_TRUE(action("PluginUnPauseAudio"));
    EXPECT_FALSE(music->paused());
    EXPECT_EQ(output->activeVoices(), 1);
    EXPECT_NEAR(position(), 200, 1);
    // It goes on looping after the rest of the sound.
    playThrough();
    // About 300 ms of the tone were left at the resume, so the 800 ms cross its end, and a piece
    // still playing has looped.
    EXPECT_TRUE(music->isPlaying());
}

TEST_F(AudioPieceTest, PauseTransitions) {
    // playingBefore sets the state at the moment of the pause, and whilePaused acts before the
    // unpause. The last field is the expected result for both the voice count and isPlaying().
    struct Case {
        const char* name;
        std::function<void()> whilePaused;
        bool playingBefore;
        bool soundsAfterUnpause;
    };
    const Case cases[] = {
        {"stopped while paused stays silent", [this] { action("stopAudio", {music}); }, true, false},
        {"played while paused is not remembered", [this] { action("playAudio", {music}); }, false, false},
        {"idle piece stays idle", [] {}, false, false},
        {"playing piece resumes", [] {}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one piece, so each begins by silencing what the case before it left
        // playing.
        action("stopAudio", {music});
        if (c.playingBefore) action("playAudio", {music});
        action("PluginPauseAudio");
        c.whilePaused();
        // Holds for all the cases, even where playAudio is called during the pause: nothing may
        // sound until the unpause.
        EXPECT_EQ(output->activeVoices(), 0);
        action("PluginUnPauseAudio");
        EXPECT_EQ(output->activeVoices(), c.soundsAfterUnpause ? 1 : 0);
        EXPECT_EQ(music->isPlaying(), c.soundsAfterUnpause);
    }
}

TEST_F(AudioPieceTest, UnpauseWithoutPauseLeavesThePlaybackAlone) {
    action("playAudio", {music});
    advance(100);
    auto playback = music->playback();
    action("PluginUnPauseAudio");
    // The same object means the sound went on without being restarted.
    EXPECT_EQ(music->playback(), playback);
}

TEST_F(AudioPieceTest, PlayedOncePieceResumesOnceAfterAPause) {
    action("playAudioOnce", {music});
    advance(100);
    action("PluginPauseAudio");
    // The resumed playback must still know it was to run once: 100 ms were played, the other 400
    // end within playThrough(), and no loop may follow.
    action("PluginUnPauseAudio");
    playThrough();
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(output->activeVoices(), 0);
}

TEST_F(AudioPieceTest, ChannelVolumeIsClampedStoredAndAppliedAtOnce) {
    action("playAudio", {music});
    struct Case {
        const char* given;
        const char* stored;
        double applied;
    };
    // Volumes are held between 0 and 2, so "5" becomes 2 and "-1" becomes 0. Text that is no
    // number counts as 0, and surrounding spaces are dropped. The last case must stay last, as its
    // 1.25 is what the next playback is checked against.
    const Case cases[] = {
        {"0.5", "0.5", 0.5}, {"5", "2", 2}, {"-1", "0", 0}, {"", "0", 0}, {"abc", "0", 0}, {" 1.25 ", "1.25", 1.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        ASSERT_TRUE(action("setChannelVolume", {text("default"), text(c.given)}));
        EXPECT_EQ(channelVolume("default"), c.stored);
        EXPECT_EQ(music->soundTransform.volume, c.applied);
        // The running playback has a transform of its own, so the change must reach it as well as
        // the piece.
        EXPECT_EQ(music->playback()->soundTransform().volume, c.applied);
        EXPECT_EQ(piece(0)->soundTransform.volume, c.applied);  // not playing, but set for its next play
    }
    // The next playback starts at the channel's volume.
    action("playAudio", {music});
    EXPECT_EQ(music->playback()->soundTransform().volume, 1.25);
}

TEST_F(AudioPieceTest, ChannelsAreIndependentAndUnknownChannelsOnlyStored) {
    // A channel whose volume was never set reads as 1, whether or not a piece uses it.
    EXPECT_EQ(channelVolume("default"), "1");
    EXPECT_EQ(channelVolume("nobody"), "1");
    action("playAudio", {music});
    action("setChannelVolume", {text("effects"), text("0.3")});
    EXPECT_EQ(channelVolume("effects"), "0.3");
    // The music is on "default", so a volume for "effects" is stored without touching it.
    EXPECT_EQ(music->playback()->soundTransform().volume, 1);
    // A channel name matches exactly.
    action("setChannelVolume", {text("Default"), text("0.2")});
    EXPECT_EQ(music->soundTransform.volume, 1);
}

}  // namespace
}  // namespace lumora::audio::testing
