// The logic's clock: local play times every frame by the performance counter; an online match
// advances in fixed steps that both machines count alike, so both compute the same states.
#pragma once
#include <cstdint>

// Steps of an online match per second.
inline constexpr std::int32_t kStepsPerSecond = 120;

// The length of one online step, seconds: the frameDelta of every step.
inline constexpr float kStepSeconds = 1.0f / kStepsPerSecond;

struct MatchClock {
    bool fixedStep;     // an online match: every frame of the logic lasts kStepSeconds
    std::int64_t step;  // steps simulated since the online match began; 0 in local play
};

// The logic's clock. Measured (all zero) from program start; an online match sets fixedStep for
// its length and its rollback writes step (a snapshot holds it); read by the frame timing.
extern MatchClock matchClock;

// The counter reading the frame timing starts from: the performance counter in local play, the
// step number in an online match.
std::int64_t readFrameCounter();
