// The logic build's fingerprint.
#include "net/logic_fingerprint.h"

#include <string>

#include "platform/maths_library.h"

namespace {

constexpr std::uint64_t kHashStart = 14695981039346656037ull;
constexpr std::uint64_t kHashPrime = 1099511628211ull;

}  // namespace

std::uint64_t logicFingerprint() {
    // The C library computes the logic's sines and cosines, so its version is part of the build.
    const std::string text =
        std::string(logicSourceDigest()) + '/' + platform::mathsLibraryVersion();
    std::uint64_t hash = kHashStart;
    for (unsigned char c : text) hash = (hash ^ c) * kHashPrime;
    return hash;
}
