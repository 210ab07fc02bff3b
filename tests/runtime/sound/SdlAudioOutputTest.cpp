/*
 * Opens a real SDL output and handles its voices by number: start, transform, stop. Each test gets
 * a newly opened output and a clip decoded by it, and ends voices itself instead of waiting for
 * the sound to run out.
 */
#include "runtime/sound/SdlAudioOutput.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <iterator>

#include "runtime/core/Clock.h"
#include "runtime/sound/MixerDevice.h"
#include "runtime/sound/SoundMixer.h"

namespace rt {
namespace {

// The sound-card output, run on the dummy audio driver: nothing is heard and nothing here
// depends on how fast the driver plays.
class SdlAudioOutputTest : public ::testing::Test {
protected:
    // Runs before the first fixture is built, so the variable is set when open() is called.
    static void SetUpTestSuite() { ::setenv("SDL_AUDIODRIVER", "dummy", 1); }

    SdlAudioOutputTest() {
        std::string error;
        output = SdlAudioOutput::open(error);
        EXPECT_TRUE(output) << error;
        std::ifstream in(std::string(WOB_TEST_SOUNDS_DIR) + "/tone.mp3", std::ios::binary);
        const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        clip = output->decode(bytes, error);
        EXPECT_TRUE(clip) << error;
    }

    std::unique_ptr<SdlAudioOutput> output;
    std::shared_ptr<const AudioClip> clip;
};

TEST_F(SdlAudioOutputTest, VoicesAreHandedOutUntilAllAreTaken) {
    std::vector<int> voices;
    // The number of voices is not assumed; the first negative result ends the loop.
    for (int v; (v = output->startVoice(clip, 0, 1000, {})) >= 0;) voices.push_back(v);
    ASSERT_FALSE(voices.empty());
    std::sort(voices.begin(), voices.end());
    EXPECT_EQ(std::adjacent_find(voices.begin(), voices.end()), voices.end()) << "each voice once";
    // A stopped voice is free again, and reported finished.
    output->stopVoice(voices[0]);
    EXPECT_TRUE(output->voiceFinished(voices[0]));
    // Only one voice is free now, so the next start must return that one.
    EXPECT_EQ(output->startVoice(clip, 0, 1000, {}), voices[0]);
    for (int v : voices) output->stopVoice(v);
}

TEST_F(SdlAudioOutputTest, StartPositionsAndTransformsAreAccepted) {
    // A start at the end, far past it or before zero must still give a voice.
    for (double start : {0.0, clip->lengthMs() / 2, clip->lengthMs(), 10 * clip->lengthMs(), -5.0}) {
        const int voice = output->startVoice(clip, start, 1, {0.5, -1});
        ASSERT_GE(voice, 0) << start;
        output->setVoiceTransform(voice, {2, 1});
        output->stopVoice(voice);
        EXPECT_TRUE(output->voiceFinished(voice));
    }
    // Without a clip the result is -1, the same as when no voice is free.
    EXPECT_EQ(output->startVoice(nullptr, 0, 1, {}), -1);
}

TEST_F(SdlAudioOutputTest, DummyDriverCountsAsNoSoundCard) {
    ManualClock clock;
    EXPECT_EQ(MixerDevice::driver(), "dummy");
    EXPECT_STREQ(SoundMixer::defaultOutput(clock)->name(), "null");
}

}  // namespace
}  // namespace rt
