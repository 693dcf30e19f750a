// The logic build's fingerprint.
#include "net/logic_fingerprint.h"

#include <string>

namespace {

constexpr std::uint64_t kHashStart = 14695981039346656037ull;
constexpr std::uint64_t kHashPrime = 1099511628211ull;

}  // namespace

std::uint64_t logicFingerprint() {
    // The logic computes its own sines and cosines (game/exact_trig) and calls no other C library
    // function whose result differs between systems: the C library is no part of its build, and
    // a Linux and a Windows machine with the same sources and compiler play together.
    const std::string text = logicSourceDigest();
    std::uint64_t hash = kHashStart;
    for (unsigned char c : text) hash = (hash ^ c) * kHashPrime;
    return hash;
}

std::uint64_t matchFingerprint(const std::int32_t (&lengthSteps)[kSoundRoleCount]) {
    // FNV-1a over the lengths, on from the logic's fingerprint.
    std::uint64_t h = logicFingerprint();
    for (std::int32_t length : lengthSteps)
        h = (h ^ static_cast<std::uint32_t>(length)) * kHashPrime;
    return h;
}
