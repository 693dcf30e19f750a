// The sound-call observer behind the trace.
#include "replay/sound_log.h"

#include "devices/sound_slots.h"

namespace {

// Collects the sound calls reported through kObserver; plays and stops pile up in `calls` until
// clearPassCalls empties it, while the last volumes outlive that clearing.
std::vector<SoundCall> calls;
bool volumeKnown[kMaxSounds] = {};
std::int32_t volumes[kMaxSounds] = {};

void played(std::int32_t slot, std::uint32_t flags) {
    calls.push_back({true, slot, flags});
}

void stopped(std::int32_t slot) {
    calls.push_back({false, slot, 0});
}

void volumeSet(std::int32_t slot, std::int32_t percent) {
    // A slot outside the arrays is ignored here, whereas played and stopped log whatever slot was
    // passed.
    if (slot < 0 || slot >= kMaxSounds) return;
    volumeKnown[slot] = true;
    volumes[slot] = percent;
}

const SoundCallObserver kObserver = {played, stopped, volumeSet};

}  // namespace

void startSoundLog() {
    observeSoundCalls(&kObserver);
}

void stopSoundLog() {
    observeSoundCalls(nullptr);
}

// Refers to the live list, which later calls change.
const std::vector<SoundCall>& passCalls() {
    return calls;
}

void clearPassCalls() {
    calls.clear();
}

bool lastVolume(std::int32_t slot, std::int32_t& percent) {
    if (slot < 0 || slot >= kMaxSounds || !volumeKnown[slot]) return false;
    percent = volumes[slot];
    return true;
}
