// The fingerprint of this build's logic: two machines compute the same states exactly when
// their fingerprints are equal (the same logic sources, compiler and flags).
#pragma once
#include <cstdint>

#include "devices/sound_slots.h"

// The digest of the logic's sources, compiler and flags, 32 hex digits (written at build time).
const char* logicSourceDigest();

// The fingerprint the handshake compares: a 64-bit hash of the source digest.
std::uint64_t logicFingerprint();

// The logic's fingerprint with each sound role's single play length in steps mixed in: a
// sound's length decides the steps at which the logic sees it stop, so machines whose files
// differ would compute different matches too.
std::uint64_t matchFingerprint(const std::int32_t (&lengthSteps)[kSoundRoleCount]);
