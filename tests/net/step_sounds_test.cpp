// The match's sounds on the mixer: started once when first simulated, never again for the same
// play, stopped when a correction takes the play away.
#include <gtest/gtest.h>

#include "devices/sound_slots.h"
#include "game/match_clock.h"
#include "net/snapshot.h"
#include "online_match.h"

namespace {

// Counts the mixer's own calls: those made while the logic's route is off.
std::int32_t mixerPlays = 0;
std::int32_t mixerStops = 0;
void played(std::int32_t, std::uint32_t) {
    mixerPlays += 1;
}
void stopped(std::int32_t) {
    mixerStops += 1;
}
void volumeSet(std::int32_t, std::int32_t) {}
constexpr SoundCallObserver kCounter = {played, stopped, volumeSet};

class StepSoundsTest : public ::testing::Test {
   protected:
    void SetUp() override {
        session = newSession();
        startScriptedMatch(*session, 0);
    }
    void TearDown() override {
        observeSoundCalls(nullptr);
        stopScriptedMatch();
    }
    // The mixer's calls of one playStepSounds.
    void bringMixerInLine(std::int64_t now) {
        mixerPlays = mixerStops = 0;
        observeSoundCalls(&kCounter);
        playStepSounds(now);
        observeSoundCalls(nullptr);
    }
    std::unique_ptr<RollbackSession> session;
};

TEST_F(StepSoundsTest, TheLogicSeesAPlayForItsLengthInSteps) {
    matchClock.step = 10;
    playSound(kTurnPlayerOne, kPlayOnce);
    EXPECT_EQ(soundStatus(kTurnPlayerOne), 1);
    matchClock.step = 10 + kScriptLengths[kTurnPlayerOne] - 1;
    EXPECT_EQ(soundStatus(kTurnPlayerOne), 1);
    matchClock.step += 1;
    EXPECT_EQ(soundStatus(kTurnPlayerOne), 0);
    playSound(kEnginePlayerOne, kPlayLooping);
    matchClock.step += 1000;
    EXPECT_EQ(soundStatus(kEnginePlayerOne), 5);
    stopSound(kEnginePlayerOne);
    EXPECT_EQ(soundStatus(kEnginePlayerOne), 0);
    EXPECT_EQ(soundStatus(kNoSound), kNoSoundStatus);
    EXPECT_EQ(soundStatus(kSoundRoleCount), kNoSoundStatus);
}

TEST_F(StepSoundsTest, APlayStartsOnceAndARemovedOneStops) {
    Snapshot before;
    saveSnapshot(before);
    matchClock.step = 4;
    playSound(kCrashPlayerTwo, kPlayOnce);
    bringMixerInLine(5);
    EXPECT_EQ(mixerPlays, 1);
    // The same play found again by a re-simulation: nothing new on the mixer.
    restoreSnapshot(before);
    matchClock.step = 4;
    playSound(kCrashPlayerTwo, kPlayOnce);
    bringMixerInLine(6);
    EXPECT_EQ(mixerPlays, 0);
    EXPECT_EQ(mixerStops, 0);
    // A correction in which the crash never happened.
    restoreSnapshot(before);
    bringMixerInLine(7);
    EXPECT_EQ(mixerPlays, 0);
    EXPECT_EQ(mixerStops, 1);
}

TEST_F(StepSoundsTest, APlayAlreadyOverWhenFirstSeenIsNotStarted) {
    matchClock.step = 0;
    playSound(kTurnPlayerTwo, kPlayOnce);
    bringMixerInLine(kScriptLengths[kTurnPlayerTwo] + 1);
    EXPECT_EQ(mixerPlays, 0);
}

TEST_F(StepSoundsTest, StopsAndRestartsOfTheLogicReachTheMixer) {
    matchClock.step = 1;
    playSound(kEnginePlayerOne, kPlayLooping);
    bringMixerInLine(2);
    stopSound(kEnginePlayerOne);
    bringMixerInLine(3);
    EXPECT_EQ(mixerStops, 1);
    matchClock.step = 3;
    playSound(kEnginePlayerOne, kPlayLooping);
    bringMixerInLine(4);
    EXPECT_EQ(mixerPlays, 1);
}

}  // namespace
