// The hostile peers of the online tests: a player that sends damaged packets and lies in the
// match, and strangers that call a host and never play.
#pragma once
#include <cstdint>
#include <string>

// The hostile packets sendHostilePacket takes in turn.
inline constexpr std::int64_t kHostilePacketKinds = 10;

// Sends the `index`th hostile packet to the other player of the running match: damaged bytes
// (kinds 0-3), then well-formed packets that lie about steps or the clock (kinds 4-9), index
// modulo kHostilePacketKinds. The receiver must count every one as malformed.
void sendHostilePacket(std::int64_t index);

enum class StrangerKind {
    Silent,   // says nothing
    Refusal,  // says only the two bytes of a refusal: "another version"
    Damage,   // sends more damaged packets than a peer may before it is cut off
};

// Reads "silent", "refusal" or "damage". False for anything else.
bool readStrangerKind(const std::string& text, StrangerKind& kind);

// Calls the host at `hostName`:`port` as a stranger of `kind` that never says Hello. Writes
// "connected" on stdout once connected and its act done, then waits for the host to end the
// connection. 0 when the host ends it within `timeoutSeconds` ("dropped after SECONDS s" on
// stdout, counted from the connection), 1 when it does not or no connection is made.
int callAsStranger(StrangerKind kind, const std::string& hostName, std::uint16_t port,
                   double timeoutSeconds);
