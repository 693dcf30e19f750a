// Saving, restoring and hashing the match state.
#include "net/snapshot.h"

#include <bit>
#include <cstring>
#include <type_traits>

#include "game/match_clock.h"
#include "net/snapshot_fields.h"

namespace {

// FNV-1a, 64 bits: fed field by field, so padding bytes never reach it.
constexpr std::uint64_t kHashStart = 14695981039346656037ull;
constexpr std::uint64_t kHashPrime = 1099511628211ull;

class Hash {
   public:
    template <typename T>
    Hash& add(const T& value) {
        // A type with padding, or with two representations of one value, does not compile here, so
        // equal values feed equal bytes. Floats fail this check and reach the digest through their
        // own overload.
        static_assert(std::is_trivially_copyable_v<T> &&
                      std::has_unique_object_representations_v<T>);
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        // The bytes go in as they lie in memory, so two machines get the same hash only with the
        // same byte order. The product wraps modulo 2^64, as FNV-1a needs.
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

}  // namespace

void saveSnapshot(Snapshot& into) {
    into.game = gameState;
    into.sounds = stepSounds;
    into.step = matchClock.step;
}

void setMatchState(const GameState& from) {
    GameState& g = gameState;
    // The whole record is overwritten below, so these four are held aside and put back. A new
    // GameState field is restored by default; one that belongs to the machine must be added here.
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
    // Only the sound model goes back; the mixer plays on until playStepSounds next compares the
    // two.
    stepSounds = from.sounds;
    matchClock.step = from.step;
}

std::uint64_t snapshotHash(const Snapshot& s) {
    Hash h;
    // Each value picks its overload by type, and the order of the visit shapes the result; the
    // field's place is not hashed.
    visitMatchFields(s, [&h](const FieldPlace&, const auto& value) { h.add(value); });
    return h.value();
}
