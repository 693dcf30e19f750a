// The mixing behind the sound buffers, without a device: pan, volume, resampling, looping,
// stop and rewind, status, the accepted ranges and clipping.
#include "platform/mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr std::int32_t kDeviceRate = 48000;
// The middle of an unsigned 8-bit sample. A sample at full volume comes out as its distance from
// here times 256: 228 gives 25600 and 28 gives -25600.
constexpr std::uint8_t kSilence = 128;

class MixerTest : public ::testing::Test {
   protected:
    // Gives each test the 48000 Hz rate to begin with. Tests that need a simple ratio of frames to
    // samples reset the mixer again at their own rate, before adding buffers.
    void SetUp() override { platform::resetMixer(mixer, kDeviceRate); }

    // The parameter is taken by value and then moved on, so a caller can add the same named vector
    // twice and still read it afterwards.
    platform::SoundBuffer add(std::vector<std::uint8_t> samples) {
        return platform::addMixerBuffer(mixer, std::move(samples));
    }

    // Mixes `frames` stereo frames; left and right interleaved.
    std::vector<std::int16_t> mix(std::uint32_t frames) {
        std::vector<std::int16_t> out(2 * frames, 12345);  // garbage the mix must overwrite
        platform::mixFrames(mixer, out.data(), frames);
        return out;
    }

    // Mixes until the buffer stops; the frames it sounded for.
    std::uint32_t framesUntilStopped(platform::SoundBuffer buffer) {
        // Mixes a single frame between status checks, so the count is exact to the frame. The
        // limit of 480000 frames, ten seconds at the device rate, ends the loop for a buffer that
        // would not stop.
        std::uint32_t frames = 0;
        while (platform::mixerBufferStatus(mixer, buffer) != 0 && frames < 10 * kDeviceRate) {
            mix(1);
            ++frames;
        }
        return frames;
    }

    platform::Mixer mixer;
};

TEST_F(MixerTest, NothingPlayingMixesSilence) {
    // The samples are far from silence, so a buffer that sounded without being played would show
    // as 122 * 256 in the output.
    add(std::vector<std::uint8_t>(100, 250));
    for (std::int16_t value : mix(600)) EXPECT_EQ(value, 0);
}

TEST_F(MixerTest, FullPanPutsTheSoundOnOneSideOnly) {
    const platform::SoundBuffer right = add(std::vector<std::uint8_t>(4000, 228));
    const platform::SoundBuffer left = add(std::vector<std::uint8_t>(4000, 28));
    ASSERT_TRUE(platform::setMixerBufferPan(mixer, right, 10000));
    ASSERT_TRUE(platform::setMixerBufferPan(mixer, left, -10000));

    ASSERT_TRUE(platform::playMixerBuffer(mixer, right, false));
    // 4000 samples at 11025 Hz last about 17400 device frames, so the 1000 mixed here stay well
    // inside the sound.
    std::vector<std::int16_t> out = mix(1000);
    for (std::uint32_t frame = 0; frame < 1000; ++frame) {
        EXPECT_EQ(out[2 * frame], 0);
        // The near side must be exact: panning takes level from the far side and adds none to this
        // one.
        EXPECT_EQ(out[2 * frame + 1], 100 * 256);
    }

    // Without this stop the first buffer would still be sounding on the right, where the second
    // check expects zero.
    platform::stopMixerBuffer(mixer, right);
    ASSERT_TRUE(platform::playMixerBuffer(mixer, left, false));
    out = mix(1000);
    for (std::uint32_t frame = 0; frame < 1000; ++frame) {
        EXPECT_EQ(out[2 * frame], -100 * 256);
        EXPECT_EQ(out[2 * frame + 1], 0);
    }
}

TEST_F(MixerTest, VolumeAndPanAreHundredthsOfADecibel) {
    const platform::SoundBuffer buffer = add(std::vector<std::uint8_t>(4000, 228));
    ASSERT_TRUE(platform::setMixerBufferVolume(mixer, buffer, -600));
    ASSERT_TRUE(platform::playMixerBuffer(mixer, buffer, false));
    std::vector<std::int16_t> out = mix(10);
    // -600 is -6 dB, an amplitude factor of 10^(-6/20), or about 0.501, which takes 25600 down to
    // about 12830.
    const double sixDecibelsDown = 25600.0 * std::pow(10.0, -0.3);
    EXPECT_NEAR(out[0], sixDecibelsDown, 1.0);
    EXPECT_NEAR(out[1], sixDecibelsDown, 1.0);

    // A pan of 1200 leaves the right side alone and takes 12 dB off the left.
    ASSERT_TRUE(platform::setMixerBufferPan(mixer, buffer, 1200));
    out = mix(10);
    // Pan and volume add up in decibels: 18 dB down in all on the left, about 3223. The change
    // reaches a buffer that is already playing, from the next mix on.
    EXPECT_NEAR(out[0], sixDecibelsDown * std::pow(10.0, -0.6), 1.0);
    EXPECT_NEAR(out[1], sixDecibelsDown, 1.0);

    // The bottom of the range counts as silence. As a plain factor, -100 dB would leave about 0.26
    // of a unit, so the 16-bit output has to be zero.
    ASSERT_TRUE(platform::setMixerBufferVolume(mixer, buffer, -10000));
    out = mix(10);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 0);
}

// The player's volume scales the whole mix, so every voice keeps its level against the others.
TEST_F(MixerTest, MasterGainScalesEveryVoiceAlike) {
    // Levels whose sum stays below clipping, so the scaling shows whole.
    const platform::SoundBuffer loud = add(std::vector<std::uint8_t>(4000, 178));
    // Each voice peaks at 50 * 256 = 12800. The soft one is 6 dB down and on the right only, so
    // the sums are 12800 on the left and about 19215 on the right, both below 32767.
    const platform::SoundBuffer soft = add(std::vector<std::uint8_t>(4000, 178));
    ASSERT_TRUE(platform::setMixerBufferVolume(mixer, soft, -600));
    ASSERT_TRUE(platform::setMixerBufferPan(mixer, soft, 10000));
    // Looping over constant samples makes every later mix directly comparable with the full one.
    ASSERT_TRUE(platform::playMixerBuffer(mixer, loud, true));
    ASSERT_TRUE(platform::playMixerBuffer(mixer, soft, true));
    const std::vector<std::int16_t> full = mix(10);
    struct GainCase {
        float gain;
        float expected;  // of the full mix
    };
    // Gains are held between 0 and 1, so 2 acts as 1 and -1 as 0. A new gain replaces the last one
    // and does not multiply it: after 0.75 comes a true quarter, and after 0 the full level
    // returns.
    for (const GainCase c : {GainCase{0.75f, 0.75f}, GainCase{0.25f, 0.25f}, GainCase{0.0f, 0.0f},
                             GainCase{2.0f, 1.0f}, GainCase{-1.0f, 0.0f}}) {
        platform::setMixerMasterGain(mixer, c.gain);
        const std::vector<std::int16_t> out = mix(10);
        EXPECT_NEAR(out[0], full[0] * c.expected, 1.0) << c.gain;
        EXPECT_NEAR(out[1], full[1] * c.expected, 1.0) << c.gain;
    }
}

TEST_F(MixerTest, LowerFrequencyPlaysLongerInProportion) {
    // The bounce plays at 8000 Hz from an 11025 Hz recording.
    const std::vector<std::uint8_t> bounce(4410, 200);
    // No frequency is set for this one, so it plays at the 11025 Hz that its expected length is
    // worked out from.
    const platform::SoundBuffer normal = add(bounce);
    const platform::SoundBuffer slowed = add(bounce);
    ASSERT_TRUE(platform::setMixerBufferFrequency(mixer, slowed, 8000));

    ASSERT_TRUE(platform::playMixerBuffer(mixer, normal, false));
    const std::uint32_t normalFrames = framesUntilStopped(normal);
    ASSERT_TRUE(platform::playMixerBuffer(mixer, slowed, false));
    const std::uint32_t slowedFrames = framesUntilStopped(slowed);

    // 4410 samples last 19200 frames at 11025 Hz and 26460 at 8000 Hz. One frame of slack allows
    // for rounding at the end.
    EXPECT_NEAR(normalFrames, 4410.0 * kDeviceRate / 11025, 1.0);
    EXPECT_NEAR(slowedFrames, 4410.0 * kDeviceRate / 8000, 1.0);
    EXPECT_NEAR(static_cast<double>(slowedFrames) / normalFrames, 11025.0 / 8000.0, 1e-3);
}

TEST_F(MixerTest, ResamplingInterpolatesBetweenSamples) {
    platform::resetMixer(mixer, 22050);  // two frames per sample at 11025 Hz
    const platform::SoundBuffer buffer = add({128, 138, 158});
    ASSERT_TRUE(platform::playMixerBuffer(mixer, buffer, false));
    const std::vector<std::int16_t> out = mix(8);
    // Less the middle value, the samples are 0, 10 and 30, and every second frame falls halfway
    // between two of them: 5, then 20. The last sample has no successor to blend with and is held
    // for its second frame. Three samples make six frames, then silence.
    const std::int16_t expected[] = {0, 5 * 256, 10 * 256, 20 * 256, 30 * 256, 30 * 256, 0, 0};
    for (std::uint32_t frame = 0; frame < 8; ++frame) {
        EXPECT_EQ(out[2 * frame], expected[frame]) << "frame " << frame;
    }
    EXPECT_EQ(platform::mixerBufferStatus(mixer, buffer), 0u);
}

TEST_F(MixerTest, LoopWrapsWithoutAGap) {
    platform::resetMixer(mixer, 11025);  // one frame per sample: the output is the samples
    std::vector<std::uint8_t> ramp;
    // A hundred different values, so 350 frames cross the seam three times and a skipped or
    // repeated sample shows at once. Frame 100 must be the first sample again, 12 * 256.
    for (std::uint8_t value = 140; value < 240; ++value) ramp.push_back(value);
    const platform::SoundBuffer buffer = add(ramp);
    ASSERT_TRUE(platform::playMixerBuffer(mixer, buffer, true));

    const std::vector<std::int16_t> out = mix(350);
    for (std::uint32_t frame = 0; frame < 350; ++frame) {
        ASSERT_EQ(out[2 * frame], (ramp[frame % ramp.size()] - kSilence) * 256) << frame;
    }
    EXPECT_EQ(platform::mixerBufferStatus(mixer, buffer),
              platform::kBufferPlaying | platform::kBufferLooping);

    // Off the sample grid too: a steady loop never dips toward silence at its seam.
    platform::resetMixer(mixer, kDeviceRate);
    const platform::SoundBuffer steady = add(std::vector<std::uint8_t>(37, 200));
    // At 9000 Hz a frame advances 0.1875 of a sample, so one pass over 37 samples takes about
    // 197.3 frames and the seam falls between frames. There the last sample has to blend with the
    // first, or the value would leave 72 * 256.
    ASSERT_TRUE(platform::setMixerBufferFrequency(mixer, steady, 9000));
    ASSERT_TRUE(platform::playMixerBuffer(mixer, steady, true));
    for (std::int16_t value : mix(5000)) ASSERT_EQ(value, 72 * 256);
}

TEST_F(MixerTest, StopKeepsThePositionAndARewindStartsOver) {
    platform::resetMixer(mixer, 11025);
    // The values rise by one, so an output names the sample it came from: 2 * 256 is the first and
    // 7 * 256 the sixth.
    const platform::SoundBuffer buffer = add({130, 131, 132, 133, 134, 135, 136, 137, 138, 139});
    ASSERT_TRUE(platform::playMixerBuffer(mixer, buffer, false));
    mix(5);
    platform::stopMixerBuffer(mixer, buffer);
    for (std::int16_t value : mix(3)) EXPECT_EQ(value, 0);

    ASSERT_TRUE(platform::playMixerBuffer(mixer, buffer, false));
    EXPECT_EQ(mix(1)[0], 7 * 256);  // sample 5 carries on where it stopped

    // The game's stop: stop, then rewind; the next play starts from the first sample.
    platform::stopMixerBuffer(mixer, buffer);
    // Stopping alone keeps the position, so without the rewind the next play would go on in the
    // middle of the sound.
    ASSERT_TRUE(platform::setMixerBufferPosition(mixer, buffer, 0));
    ASSERT_TRUE(platform::playMixerBuffer(mixer, buffer, false));
    EXPECT_EQ(mix(1)[0], 2 * 256);
}

TEST_F(MixerTest, StatusFollowsPlayStopAndTheEnd) {
    platform::resetMixer(mixer, 11025);
    const platform::SoundBuffer buffer = add(std::vector<std::uint8_t>(10, 200));
    EXPECT_EQ(platform::mixerBufferStatus(mixer, buffer), 0u);
    ASSERT_TRUE(platform::playMixerBuffer(mixer, buffer, true));
    EXPECT_EQ(platform::mixerBufferStatus(mixer, buffer),
              platform::kBufferPlaying | platform::kBufferLooping);
    // Nothing was mixed since the play, so the position is still at the start and the frame counts
    // below hold for the whole sound.
    platform::stopMixerBuffer(mixer, buffer);
    EXPECT_EQ(platform::mixerBufferStatus(mixer, buffer), 0u);

    ASSERT_TRUE(platform::playMixerBuffer(mixer, buffer, false));
    EXPECT_EQ(platform::mixerBufferStatus(mixer, buffer), platform::kBufferPlaying);
    // Ten samples at one frame each: after nine frames the last is still to come, and two more run
    // past the end.
    mix(9);
    EXPECT_EQ(platform::mixerBufferStatus(mixer, buffer), platform::kBufferPlaying);
    mix(2);
    EXPECT_EQ(platform::mixerBufferStatus(mixer, buffer), 0u);

    // A finished sound played again without a rewind plays whole.
    ASSERT_TRUE(platform::playMixerBuffer(mixer, buffer, false));
    // Reaching the end puts the position back at the start, unlike a stop. Had it stayed at the
    // end, the count would be 0 and not 10.
    EXPECT_EQ(framesUntilStopped(buffer), 10u);

    // An empty buffer plays and ends at once.
    const platform::SoundBuffer empty = add({});
    // Looping is asked for on purpose: with no samples there is nothing to wrap to, so even a
    // looping empty buffer must stop.
    ASSERT_TRUE(platform::playMixerBuffer(mixer, empty, true));
    for (std::int16_t value : mix(4)) EXPECT_EQ(value, 0);
    EXPECT_EQ(platform::mixerBufferStatus(mixer, empty), 0u);
}

TEST_F(MixerTest, SettingsOutsideTheirRangesAndUnknownBuffersAreRefused) {
    const platform::SoundBuffer buffer = add(std::vector<std::uint8_t>(10, 200));
    // Volume, pan and frequency accept their end values and refuse the first value beyond them.
    // Volume only attenuates, so its top is 0.
    EXPECT_TRUE(platform::setMixerBufferVolume(mixer, buffer, -10000));
    EXPECT_TRUE(platform::setMixerBufferVolume(mixer, buffer, 0));
    EXPECT_FALSE(platform::setMixerBufferVolume(mixer, buffer, 1));
    EXPECT_FALSE(platform::setMixerBufferVolume(mixer, buffer, -10001));
    EXPECT_TRUE(platform::setMixerBufferPan(mixer, buffer, -10000));
    EXPECT_FALSE(platform::setMixerBufferPan(mixer, buffer, 10001));
    EXPECT_FALSE(platform::setMixerBufferPan(mixer, buffer, -10001));
    EXPECT_TRUE(platform::setMixerBufferFrequency(mixer, buffer, 100));
    EXPECT_TRUE(platform::setMixerBufferFrequency(mixer, buffer, 100000));
    EXPECT_FALSE(platform::setMixerBufferFrequency(mixer, buffer, 99));
    EXPECT_FALSE(platform::setMixerBufferFrequency(mixer, buffer, 100001));
    // The position just past the last of the ten samples is still accepted; one further is
    // refused.
    EXPECT_TRUE(platform::setMixerBufferPosition(mixer, buffer, 10));
    EXPECT_FALSE(platform::setMixerBufferPosition(mixer, buffer, 11));

    // A released buffer's handle stays refused, also once its voice holds another buffer.
    platform::removeMixerBuffer(mixer, buffer);
    const platform::SoundBuffer next = add(std::vector<std::uint8_t>(10, 200));
    // A handle must be more than the number of a voice, otherwise the old one would now control
    // the new buffer.
    EXPECT_NE(next, buffer);
    for (platform::SoundBuffer stale : {buffer, platform::kNoBuffer, -5}) {
        EXPECT_FALSE(platform::playMixerBuffer(mixer, stale, false));
        EXPECT_FALSE(platform::setMixerBufferVolume(mixer, stale, 0));
        EXPECT_FALSE(platform::setMixerBufferPosition(mixer, stale, 0));
        // The status has no way to refuse, so an unknown handle reads the same as a stopped
        // buffer.
        EXPECT_EQ(platform::mixerBufferStatus(mixer, stale), 0u);
    }
    // None of the plays through stale handles may have started the new buffer.
    EXPECT_EQ(platform::mixerBufferStatus(mixer, next), 0u);
}

TEST_F(MixerTest, VoicesRunOutAtTheTableSize) {
    for (std::int32_t i = 0; i < platform::kMixerVoices; ++i) {
        // None of these buffers is played: a voice is taken by adding a buffer, not by sounding
        // it.
        ASSERT_NE(add({200}), platform::kNoBuffer);
    }
    EXPECT_EQ(add({200}), platform::kNoBuffer);
}

TEST_F(MixerTest, LoudVoicesClipInsteadOfWrappingAround) {
    struct Case {
        std::uint8_t sample;
        std::int16_t clipped;
    };
    // Nine voices at 127 * 256 add up to 292608, far beyond 16 bits. Cut down to its low 16 bits
    // that would read 30464, so the exact limit shows that the sum is clipped before it is
    // narrowed.
    for (const Case c : {Case{255, 32767}, Case{0, -32768}}) {
        // Clears the voices of the case before, which would otherwise pull the sum the other way.
        platform::resetMixer(mixer, kDeviceRate);
        for (int i = 0; i < 9; ++i) {
            const platform::SoundBuffer buffer = add(std::vector<std::uint8_t>(2000, c.sample));
            ASSERT_TRUE(platform::playMixerBuffer(mixer, buffer, false));
        }
        for (std::int16_t value : mix(1000)) ASSERT_EQ(value, c.clipped);
    }
}

}  // namespace
