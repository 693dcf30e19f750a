// The host's callers.
#include "net/online_callers.h"

// A table indexed by link peer marks the connections that still owe a Hello; connecting sets the
// mark, and greeting, leaving or being dropped clears it.
void addCaller(Callers& callers, std::int32_t peer) {
    callers.byPeer[peer] = {true, linkMilliseconds(), 0};
}

bool isGreeting(const Callers& callers, std::int32_t peer) {
    return callers.byPeer[peer].greeting;
}

void forgetCaller(Callers& callers, std::int32_t peer) {
    // The time and the malformed count stay behind until addCaller overwrites them.
    callers.byPeer[peer].greeting = false;
}

void dropCaller(Callers& callers, std::int32_t peer, bool cut) {
    forgetCaller(callers, peer);
    if (cut) {
        cutLinkPeer(peer);
    } else {
        dropLinkPeer(peer);
    }
}

std::int32_t dropSilentCallers(Callers& callers) {
    const std::uint32_t now = linkMilliseconds();
    std::int32_t dropped = 0;
    for (std::int32_t peer = 0; peer < kLinkPeers; ++peer) {
        const Caller& c = callers.byPeer[peer];
        // Unsigned subtraction survives the clock's wrap: since 4294967290, now 4994 gives 5000,
        // dropped.
        if (c.greeting && now - c.since >= kGreetingMilliseconds) {
            dropCaller(callers, peer, false);
            dropped += 1;
        }
    }
    return dropped;
}
