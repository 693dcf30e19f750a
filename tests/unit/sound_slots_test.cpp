// Playback over the sound table, including the numbers and slots that hold no sound.
#include <vector>

#include "logic_fixture.h"

namespace {

struct RefusedCase {
    const char* what;
    std::int32_t slot;
};

class RefusedSoundTest : public LogicTest, public ::testing::WithParamInterface<RefusedCase> {};

// Playing and stopping return 1 even for a slot without a sound, while the setters return 0. The
// status must differ from 0, because 0 is what a stopped sound reports.
TEST_P(RefusedSoundTest, ChangesNothingAndNeverReportsStopped) {
    const std::int32_t slot = GetParam().slot;
    SoundSlot before[kMaxSounds];
    // The whole table is copied as raw bytes, so the comparison below notices a change in any
    // slot, not just in the one passed.
    std::memcpy(before, soundTable, sizeof before);

    EXPECT_EQ(playSound(slot, kPlayLooping), 1);
    EXPECT_EQ(stopSound(slot), 1);
    EXPECT_EQ(setSoundVolume(slot, 50), 0);
    EXPECT_EQ(setSoundPan(slot, 10000), 0);
    EXPECT_EQ(setSoundFrequency(slot, 8000), 0);
    EXPECT_NE(soundStatus(slot), 0);
    EXPECT_EQ(std::memcmp(before, soundTable, sizeof before), 0);
    // The sounds of the game's roles must not have been started in place of the refused one.
    for (std::int32_t s = 0; s < kSoundRoleCount; ++s) EXPECT_EQ(soundStatus(s), 0);
}

// Covers both sides of the table, kMaxSounds being the first index past its end. Slot 20 is a
// valid index and must stay without a sound in the fixture.
INSTANTIATE_TEST_SUITE_P(NoSound, RefusedSoundTest,
                         ::testing::Values(RefusedCase{"kNoSound", kNoSound},
                                           RefusedCase{"minus two", -2},
                                           RefusedCase{"one past the table", kMaxSounds},
                                           RefusedCase{"an empty slot", 20}),
                         [](const auto& info) {
                             std::string name = info.param.what;
                             for (char& c : name)
                                 if (c == ' ') c = '_';
                             return name;
                         });

TEST_F(LogicTest, VolumePercentMapsToHundredthsOfADecibel) {
    // The mixer refuses values below -10000, so a percent that maps past it is refused too;
    // the game's percents all land inside.
    EXPECT_EQ(setSoundVolume(0, 100), 1);
    EXPECT_EQ(setSoundVolume(0, 80), 1);
    // Silence in percent still maps to a value the mixer takes, at or above -10000.
    EXPECT_EQ(setSoundVolume(0, 0), 1);
    EXPECT_EQ(setSoundVolume(0, 101), 0);  // +30 hundredths: louder than full is refused
}

TEST_F(LogicTest, PlayRestartsFromTheBeginningAndStopRewinds) {
    // The name ties this length to the buffer created next with the same name.
    sim::setSoundSeconds("one-second", 1.0);
    // The slot is filled by hand, so no file and no loadSound are involved.
    soundTable[30].buffer = platform::createSoundBuffer({}, "one-second");
    soundTable[30].inUse = 1;

    ASSERT_EQ(playSound(30, kPlayOnce), 1);
    EXPECT_EQ(soundStatus(30), 1);
    sim::advanceSounds(kTicksPerSecond * 3 / 4);
    ASSERT_EQ(playSound(30, kPlayOnce), 1);  // restarts: a full second from here
    // 1.5 seconds have passed since the first play. Without the restart the sound would have ended
    // after 1.0.
    sim::advanceSounds(kTicksPerSecond * 3 / 4);
    EXPECT_EQ(soundStatus(30), 1);
    sim::advanceSounds(kTicksPerSecond / 4);
    EXPECT_EQ(soundStatus(30), 0);

    ASSERT_EQ(playSound(30, kPlayLooping), 1);
    EXPECT_EQ(soundStatus(30), 1 | 4);
    // Five times the length of the sound: a loop does not end by itself.
    sim::advanceSounds(kTicksPerSecond * 5);
    EXPECT_EQ(soundStatus(30), 1 | 4);
    EXPECT_EQ(stopSound(30), 1);
    EXPECT_EQ(soundStatus(30), 0);
    EXPECT_EQ(stopAllSounds(), 1);
}

TEST_F(LogicTest, ObserverSeesEveryPlayAndStopWithTheSlotPassed) {
    // Static because the observer's functions are lambdas without captures and can reach no local
    // variable. It outlives the test body, hence the clear().
    static std::vector<std::pair<char, std::int32_t>> calls;
    calls.clear();
    static const SoundCallObserver kRecorder = {
        [](std::int32_t slot, std::uint32_t) {
            calls.push_back({'p', slot});
        },
        [](std::int32_t slot) {
            calls.push_back({'s', slot});
        },
        [](std::int32_t slot, std::int32_t) {
            calls.push_back({'v', slot});
        },
    };
    observeSoundCalls(&kRecorder);
    // The observer is told of the call with the number as passed, although kNoSound plays nothing.
    playSound(kNoSound, kPlayOnce);
    stopSound(3);
    setSoundVolume(kNoSound, 80);
    // From here on calls go unrecorded, so the play of slot 1 must be missing from the list. It
    // also leaves no observer behind for the next test.
    observeSoundCalls(nullptr);
    playSound(1, kPlayOnce);
    const std::vector<std::pair<char, std::int32_t>> expected = {{'p', -1}, {'s', 3}, {'v', -1}};
    EXPECT_EQ(calls, expected);
}

}  // namespace
