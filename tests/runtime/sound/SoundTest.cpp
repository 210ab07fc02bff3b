/*
 * Plays sounds through the mixer with no sound card and no real waiting. A ManualClock moves only
 * when a test advances it, NullAudioOutput runs its voices against that clock, and completions are
 * delivered while the event loop runs a frame. A typical test plays the tone, calls advance(), and
 * then looks at the channel, its completion count and the output's voices.
 */
#include "runtime/sound/Sound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>

#include "runtime/core/Clock.h"
#include "runtime/core/EventLoop.h"
#include "runtime/core/Owner.h"
#include "runtime/sound/NullAudioOutput.h"
#include "runtime/sound/SoundMixer.h"

namespace rt {
namespace {

// A missing file gives empty bytes, not an error here; it shows up when Sound::fromBytes refuses
// them.
Bytes readSound(const std::string& name) {
    std::ifstream in(std::string(WOB_TEST_SOUNDS_DIR) + "/" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class SoundTest : public ::testing::Test {
protected:
    SoundTest() : loop(clock) {
        auto out = std::make_unique<NullAudioOutput>(clock, 4);
        // The mixer takes the output over in the next line, so this plain pointer may be used only
        // while the mixer lives.
        output = out.get();
        mixer = std::make_unique<SoundMixer>(loop, std::move(out));
        std::string error;
        tone = Sound::fromBytes(*mixer, readSound("tone.ogg"), &error);
        EXPECT_TRUE(tone) << error;
    }

    // Counts the completion events of a channel.
    static std::shared_ptr<int> countCompletions(SoundChannel& channel) {
        // The listener holds the counter by shared pointer, so the count can be read after the
        // channel is gone and the listener can run after the test's copy is.
        auto count = std::make_shared<int>(0);
        channel.addEventListener(Event::SOUND_COMPLETE, [count](Event&) { ++*count; });
        return count;
    }

    // Both steps are needed, in this order: the clock makes a voice run out, and the frame lets
    // the mixer notice and send the event.
    void advance(double ms) {
        clock.advance(ms);
        loop.runFrame();
    }

    // Clock and loop come before the mixer, and the mixer before the tone, since each is built
    // from those above and destroyed before them.
    ManualClock clock;
    EventLoop loop;
    NullAudioOutput* output = nullptr;
    std::unique_ptr<SoundMixer> mixer;
    std::shared_ptr<Sound> tone;
};

TEST_F(SoundTest, CompressedFormatsDecodeToTheirLength) {
    for (const char* name : {"tone.mp3", "tone.ogg", "tone.wav"}) {
        std::string error;
        auto sound = Sound::fromBytes(*mixer, readSound(name), &error);
        ASSERT_TRUE(sound) << name << ": " << error;
        // The tone is 500 ms; encoders add a little padding of their own.
        EXPECT_NEAR(sound->length(), 500, 80) << name;
    }
}

TEST_F(SoundTest, BrokenBytesGiveNoSoundAndAReason) {
    const Bytes mp3 = readSound("tone.mp3");
    const Bytes ogg = readSound("tone.ogg");
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"empty", {}},
        {"noise", Bytes(4096, 0x5a)},
        {"ogg header only", Bytes(ogg.begin(), ogg.begin() + 40)},
        {"RIFF without data", Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}},
    };
    for (const auto& [label, bytes] : cases) {
        // A new string for each case, so a reason left by an earlier one cannot pass for this
        // one's.
        std::string error;
        EXPECT_FALSE(Sound::fromBytes(*mixer, bytes, &error)) << label;
        EXPECT_FALSE(error.empty()) << label;
    }
    // A failure leaves the mixer working.
    EXPECT_TRUE(Sound::fromBytes(*mixer, mp3));
}

TEST_F(SoundTest, PlaybackCompletesOnceAfterItsLength) {
    auto channel = tone->play();
    ASSERT_TRUE(channel);
    auto completions = countCompletions(*channel);
    EXPECT_EQ(output->activeVoices(), 1);

    advance(tone->length() / 2);
    EXPECT_EQ(*completions, 0);
    EXPECT_NEAR(channel->position(), tone->length() / 2, 1e-6);
    EXPECT_TRUE(channel->playing());

    advance(tone->length() / 2);
    EXPECT_EQ(*completions, 1);
    EXPECT_FALSE(channel->playing());
    EXPECT_EQ(channel->position(), tone->length());
    EXPECT_EQ(output->activeVoices(), 0);
    EXPECT_EQ(mixer->playingCount(), 0u);

    // Time keeps running long after the end to show that the event does not come again.
    advance(10 * tone->length());
    EXPECT_EQ(*completions, 1);
}

TEST_F(SoundTest, StartPositionAndLoops) {
    struct Case {
        double startMs;
        int loops;
        int expectedLoops;  // 0 and 1 both play once
    };
    for (const Case& c : {Case{0, 0, 1}, Case{0, 1, 1}, Case{100, 3, 3}, Case{0, -5, 1}}) {
        auto channel = tone->play(c.startMs, c.loops);
        ASSERT_TRUE(channel);
        auto completions = countCompletions(*channel);
        const double span = tone->length() - c.startMs;
        EXPECT_EQ(channel->position(), c.startMs);
        // Stops 20 ms before the end of the last loop. If the tone were 500 ms, a start at 100
        // with 3 loops would have a span of 400 and advance 1180, which is 380 into the third
        // loop, so the position is 100 + 380 = 480.
        advance(span * c.expectedLoops - 20);
        EXPECT_EQ(*completions, 0) << c.startMs << "/" << c.loops;
        // Within the last loop the position runs from the start position again.
        EXPECT_NEAR(channel->position(), tone->length() - 20, 1e-6);
        advance(20);
        EXPECT_EQ(*completions, 1) << c.startMs << "/" << c.loops;
    }
}

TEST_F(SoundTest, StopEndsWithoutCompletionAndFreesTheVoice) {
    auto channel = tone->play();
    auto completions = countCompletions(*channel);
    advance(100);
    channel->stop();
    // A second stop must do nothing.
    channel->stop();
    EXPECT_FALSE(channel->playing());
    EXPECT_EQ(output->activeVoices(), 0);
    advance(tone->length());
    EXPECT_EQ(*completions, 0);
    // The position stays where the sound was stopped, although the clock has moved on.
    EXPECT_EQ(channel->position(), 100);
}

TEST_F(SoundTest, TransformIsClampedAndAppliedAtOnce) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        SoundTransform given, applied;
    };
    // The first value is held within 0 to 2 and the second within -1 to 1, limits included; a NaN
    // becomes 0 in either.
    const std::vector<Case> cases = {
        {{0.5, -0.25}, {0.5, -0.25}}, {{2, 1}, {2, 1}},   {{5, 3}, {2, 1}},
        {{-1, -3}, {0, -1}},          {{nan, nan}, {0, 0}},
    };
    for (const auto& c : cases) {
        auto channel = tone->play(0, 0, c.given);
        ASSERT_TRUE(channel);
        EXPECT_EQ(channel->soundTransform(), c.applied);
        // Find the voice by its transform: the only voice playing.
        ASSERT_EQ(output->activeVoices(), 1);
        // The pointer is read again after each change, with no advance() between, so the voice
        // itself must have been updated at once.
        const NullAudioOutput::Voice* voice = nullptr;
        for (int i = 0; i < 4; ++i)
            if (output->voice(i)->active) voice = output->voice(i);
        EXPECT_EQ(voice->transform, c.applied);

        channel->setSoundTransform({1, 0});
        EXPECT_EQ(voice->transform, (SoundTransform{1, 0}));
        channel->setSoundTransform(c.given);
        EXPECT_EQ(voice->transform, c.applied);
        EXPECT_EQ(channel->soundTransform(), c.applied);
        // Frees the voice, so the next case again finds exactly one playing.
        channel->stop();
    }
}

TEST_F(SoundTest, NoChannelWhenAllVoicesAreBusy) {
    std::vector<std::shared_ptr<SoundChannel>> channels;
    // Takes all four voices the fixture's output was made with, each at its own start position.
    for (int i = 0; i < 4; ++i) channels.push_back(tone->play(i * 10.0));
    for (auto& c : channels) ASSERT_TRUE(c);
    EXPECT_FALSE(tone->play());
    channels[2]->stop();
    EXPECT_TRUE(tone->play());
    EXPECT_FALSE(tone->play());
    advance(tone->length());
    EXPECT_EQ(output->activeVoices(), 0);
    EXPECT_TRUE(tone->play());
}

TEST_F(SoundTest, ChannelLetGoByItsCallerStillCompletes) {
    int completions = 0;
    std::weak_ptr<SoundChannel> weak;
    {
        auto channel = tone->play();
        channel->addEventListener(Event::SOUND_COMPLETE, [&](Event&) { ++completions; });
        weak = channel;
    }
    // The test's own reference is gone, so a playing channel has to be kept alive elsewhere until
    // it completes, and no longer.
    EXPECT_FALSE(weak.expired());
    advance(tone->length());
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(weak.expired());
}

TEST_F(SoundTest, ListenerMayPlayAgainFromTheCompletion) {
    int plays = 0;
    std::shared_ptr<SoundChannel> current;
    // A std::function, because the listener must be able to call the very function that installs
    // it.
    std::function<void()> start = [&] {
        ++plays;
        // When called from a listener, this replaces the test's reference to the channel whose
        // event is still being delivered.
        current = tone->play();
        current->addEventListener(Event::SOUND_COMPLETE, [&](Event&) {
            if (plays < 3) start();
        });
    };
    start();
    // Five rounds for three plays, so an unwanted fourth would have time to start.
    for (int i = 0; i < 5; ++i) advance(tone->length());
    EXPECT_EQ(plays, 3);
    EXPECT_EQ(output->activeVoices(), 0);
}

TEST_F(SoundTest, KilledOwnerStopsItsSounds) {
    const OwnerId module = Owners::create("module");
    std::shared_ptr<SoundChannel> moduleChannel;
    {
        // A sound belongs to the owner in scope when play() is called, so the system's channel is
        // started outside this block.
        OwnerScope scope(module);
        moduleChannel = tone->play();
    }
    auto systemChannel = tone->play();
    auto moduleDone = countCompletions(*moduleChannel);
    auto systemDone = countCompletions(*systemChannel);
    Owners::kill(module);
    // Killing the owner stops its sound right away, without a frame, and never counts as
    // completion.
    EXPECT_FALSE(moduleChannel->playing());
    EXPECT_EQ(output->activeVoices(), 1);
    {
        OwnerScope scope(module);
        EXPECT_FALSE(tone->play()) << "a dead owner starts nothing";
    }
    advance(tone->length());
    EXPECT_EQ(*moduleDone, 0);
    EXPECT_EQ(*systemDone, 1);
}

TEST_F(SoundTest, MixerGoneLeavesChannelsSafe) {
    auto channel = tone->play();
    // Ends playback and takes the output along; the channel must still accept calls and remember
    // its transform.
    mixer.reset();
    EXPECT_FALSE(channel->playing());
    channel->stop();
    channel->setSoundTransform({0.5, 0});
    EXPECT_EQ(channel->soundTransform().volume, 0.5);
}

TEST(SoundWithoutMixer, FromBytesFails) {
    // Without a mixer argument fromBytes relies on the current one, so that is cleared first.
    SoundMixer::setCurrent(nullptr);
    std::string error;
    EXPECT_FALSE(Sound::fromBytes(readSound("tone.mp3"), &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace rt
