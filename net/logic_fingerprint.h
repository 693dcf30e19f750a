// The fingerprint of this build's logic: two machines compute the same states exactly when
// their fingerprints are equal (the same logic sources, compiler and flags).
#pragma once
#include <cstdint>

// The digest of the logic's sources, compiler and flags, 32 hex digits (written at build time).
const char* logicSourceDigest();

// The fingerprint the handshake compares: a 64-bit hash of the source digest.
std::uint64_t logicFingerprint();
