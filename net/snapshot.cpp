// Saving, restoring and hashing the match state.
#include "net/snapshot.h"

#include <bit>
#include <cstring>
#include <type_traits>

#include "game/match_clock.h"

namespace {

// FNV-1a, 64 bits: fed field by field, so padding bytes never reach it.
constexpr std::uint64_t kHashStart = 14695981039346656037ull;
constexpr std::uint64_t kHashPrime = 1099511628211ull;

class Hash {
   public:
    template <typename T>
    Hash& add(const T& value) {
        // Floats fail this check, since 0.0 and -0.0 are equal values with different bytes, and so
        // does a type with padding; floats go through the overload below, which passes their bits
        // as an integer.
        static_assert(std::is_trivially_copyable_v<T> &&
                      std::has_unique_object_representations_v<T>);
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        // Each byte is mixed into the result of those before it, so the order of the add calls is
        // part of the hash, and so is the machine's byte order.
        for (unsigned char byte : bytes) value_ = (value_ ^ byte) * kHashPrime;
        return *this;
    }
    // Floats by their bits: -0.0 and 0.0 differ, as they may in a later step.
    Hash& add(float value) { return add(std::bit_cast<std::uint32_t>(value)); }
    Hash& add(bool value) { return add(static_cast<std::uint8_t>(value)); }
    std::uint64_t value() const { return value_; }

   private:
    std::uint64_t value_ = kHashStart;
};

void addPlayer(Hash& h, const PlayerState& p) {
    const CycleBody& b = p.cycle;
    h.add(b.x).add(b.y).add(b.z).add(b.pitch).add(b.heading).add(b.roll);
    const CameraRig& c = p.camera;
    h.add(c.x).add(c.y).add(c.z).add(c.pitch).add(c.yaw).add(c.roll);
    for (float m : p.viewMatrix) h.add(m);
    h.add(p.direction).add(p.trail.headIndex);
    const std::int32_t last = p.trail.headIndex;
    // With headIndex 2 segments 0, 1 and 2 are hashed, with -1 none; the capacity test keeps a
    // larger index inside the arrays. States that differ only past the head hash alike.
    for (std::int32_t i = 0; i <= last && i < kTrailCapacity; ++i) {
        h.add(p.trail.startX[i]).add(p.trail.startZ[i]).add(p.trail.endX[i]).add(p.trail.endZ[i]);
    }
    h.add(p.crashed).add(p.score).add(p.hasWon).add(p.timeSinceCrash).add(p.wallHeight);
    h.add(p.explosionTop).add(p.explosionHalfWidth).add(p.fieldOfView).add(p.cameraDistance);
    h.add(p.snapCamera).add(p.turnLatchLeft).add(p.turnLatchRight);
}

}  // namespace

void saveSnapshot(Snapshot& into) {
    into.game = gameState;
    into.sounds = stepSounds;
    into.step = matchClock.step;
}

void setMatchState(const GameState& from) {
    GameState& g = gameState;
    // These four are read before the assignment below overwrites the whole record. A field added
    // to GameState comes from the snapshot unless it is kept aside here too.
    const std::int32_t width = g.viewportWidth;
    const std::int32_t halfHeight = g.viewportHalfHeight;
    const std::uint32_t farPlane = g.farPlane;
    const std::int64_t frequency = g.counterFrequency;
    g = from;
    g.viewportWidth = width;
    g.viewportHalfHeight = halfHeight;
    g.farPlane = farPlane;
    g.counterFrequency = frequency;
}

void restoreSnapshot(const Snapshot& from) {
    setMatchState(from.game);
    stepSounds = from.sounds;
    // The clock goes back with the sounds because their statuses depend on it: a 12-step sound
    // started at step 95 still plays at step 100 (5 < 12), but would read as ended if the clock
    // stayed at 110 (15).
    matchClock.step = from.step;
}

// Fields are listed by hand, so one added to GameState or StepSound stays out of the hash until it
// is added here.
std::uint64_t snapshotHash(const Snapshot& s) {
    Hash h;
    for (const PlayerState& p : s.game.players) addPlayer(h, p);
    const GameState& g = s.game;
    h.add(g.pointsToWin).add(g.darkness).add(g.paused).add(g.newRoundRequested).add(g.roundOpen);
    h.add(g.winnerVisible).add(g.winnerBlinkTimer).add(g.jinglePending);
    h.add(g.secondCycleStepPending).add(g.frameDelta).add(g.lastFrameCounter);
    // During a match startStepSounds has set these to the role numbers, so they agree between
    // machines whose mixer slots differ.
    for (std::int32_t slot : g.soundSlots) h.add(slot);
    for (const StepSound& sound : s.sounds.roles) {
        h.add(sound.playing).add(sound.looping).add(sound.startStep).add(sound.volume);
    }
    h.add(s.step);
    return h.value();
}
