// The host's callers: the connections it greets while it waits for its player, until one greets
// back in kind and takes the seat. Until its Hello, what a caller does or fails to do concerns its
// own connection only.
#pragma once
#include <cstdint>

#include "net/link.h"

// Milliseconds a connection to the host has to say Hello before it is dropped. A joiner says it
// as soon as it is connected: only a peer that means to hold the host up waits this long.
inline constexpr std::uint32_t kGreetingMilliseconds = 5000;

// One connection to the host that has not said Hello yet.
struct Caller {
    bool greeting;           // connected, its Hello not yet read
    std::uint32_t since;     // linkMilliseconds() when it connected
    std::int32_t malformed;  // its malformed packets so far
};

// The host's callers, by link peer.
struct Callers {
    Caller byPeer[kLinkPeers];
};

// Makes `peer`, just connected, a caller greeting from now on.
void addCaller(Callers& callers, std::int32_t peer);

// Whether link peer `peer` is a caller still to greet.
bool isGreeting(const Callers& callers, std::int32_t peer);

// `peer` is no caller any more: it greeted, was refused or left.
void forgetCaller(Callers& callers, std::int32_t peer);

// Ends caller `peer`'s connection for what it did before its Hello: `cut` forgets it at once (it
// sends garbage), else it is told goodbye.
void dropCaller(Callers& callers, std::int32_t peer, bool cut);

// Drops every caller silent for kGreetingMilliseconds; how many it dropped.
std::int32_t dropSilentCallers(Callers& callers);
