// The match state's fields, one by one, in one fixed order: the state hash feeds them to its
// digest and the sync test compares two states by them, so the two can never disagree on what
// the match state is.
#pragma once
#include <cstdint>

#include "net/snapshot.h"

// Where a field sits: its name, and the player (players[player]) and array index it belongs
// to, -1 where there is none; the index goes where the name has "[]", else after it. Names are
// static strings: visiting allocates nothing.
struct FieldPlace {
    const char* name;
    std::int32_t player;
    std::int32_t index;
};

// Calls visit(place, value) for every field of `s` that the steps read or write, the trails up
// to their open segment; the window's fields and the counter's frequency are left out. Values
// are float, bool, std::int32_t or std::int64_t.
template <typename Visit>
void visitMatchFields(const Snapshot& s, Visit&& visit) {
    for (std::int32_t n = 0; n < 2; ++n) {
        const PlayerState& p = s.game.players[n];
        const auto field = [&](const char* name, const auto& value, std::int32_t index = -1) {
            visit(FieldPlace{name, n, index}, value);
        };
        field("cycle.x", p.cycle.x);
        field("cycle.y", p.cycle.y);
        field("cycle.z", p.cycle.z);
        field("cycle.pitch", p.cycle.pitch);
        field("cycle.heading", p.cycle.heading);
        field("cycle.roll", p.cycle.roll);
        field("camera.x", p.camera.x);
        field("camera.y", p.camera.y);
        field("camera.z", p.camera.z);
        field("camera.pitch", p.camera.pitch);
        field("camera.yaw", p.camera.yaw);
        field("camera.roll", p.camera.roll);
        for (std::int32_t m = 0; m < 16; ++m) field("viewMatrix", p.viewMatrix[m], m);
        field("direction", p.direction);
        field("trail.headIndex", p.trail.headIndex);
        for (std::int32_t i = 0; i <= p.trail.headIndex && i < kTrailCapacity; ++i) {
            field("trail.startX", p.trail.startX[i], i);
            field("trail.startZ", p.trail.startZ[i], i);
            field("trail.endX", p.trail.endX[i], i);
            field("trail.endZ", p.trail.endZ[i], i);
        }
        field("crashed", p.crashed);
        field("score", p.score);
        field("hasWon", p.hasWon);
        field("timeSinceCrash", p.timeSinceCrash);
        field("wallHeight", p.wallHeight);
        field("explosionTop", p.explosionTop);
        field("explosionHalfWidth", p.explosionHalfWidth);
        field("fieldOfView", p.fieldOfView);
        field("cameraDistance", p.cameraDistance);
        field("snapCamera", p.snapCamera);
        field("turnLatchLeft", p.turnLatchLeft);
        field("turnLatchRight", p.turnLatchRight);
    }
    const GameState& g = s.game;
    const auto field = [&](const char* name, const auto& value, std::int32_t index = -1) {
        visit(FieldPlace{name, -1, index}, value);
    };
    field("pointsToWin", g.pointsToWin);
    field("darkness", g.darkness);
    field("paused", g.paused);
    field("newRoundRequested", g.newRoundRequested);
    field("roundOpen", g.roundOpen);
    field("winnerVisible", g.winnerVisible);
    field("winnerBlinkTimer", g.winnerBlinkTimer);
    field("jinglePending", g.jinglePending);
    field("secondCycleStepPending", g.secondCycleStepPending);
    field("frameDelta", g.frameDelta);
    field("lastFrameCounter", g.lastFrameCounter);
    for (std::int32_t r = 0; r < kSoundRoleCount; ++r) field("soundSlots", g.soundSlots[r], r);
    for (std::int32_t r = 0; r < kSoundRoleCount; ++r) {
        const StepSound& sound = s.sounds.roles[r];
        field("sounds.roles[].playing", sound.playing, r);
        field("sounds.roles[].looping", sound.looping, r);
        field("sounds.roles[].startStep", sound.startStep, r);
        field("sounds.roles[].volume", sound.volume, r);
    }
    field("step", s.step);
}
