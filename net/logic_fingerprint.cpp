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
