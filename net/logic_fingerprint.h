// The fingerprint of this build's logic: two machines compute the same states exactly when
// their fingerprints are equal (the same logic sources, compiler, flags and C library).
#pragma once
#include <cstdint>

// The digest of the logic's sources, compiler and flags, 32 hex digits (written at build time).
const char* logicSourceDigest();

// The fingerprint the handshake compares: the source digest with the C library's version.
std::uint64_t logicFingerprint();
