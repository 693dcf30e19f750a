// How long the other player of a match has said nothing: the silence that stops the match and
// the one that ends it.
#pragma once
#include <cstdint>

// A match whose other player has sent nothing for this long (milliseconds) is waited for: it
// stands still on both machines until packets come again.
inline constexpr std::uint32_t kSilenceNoticeMilliseconds = 1000;

// A silence this long (milliseconds) ends the match: the connection is lost.
inline constexpr std::uint32_t kSilenceLimitMilliseconds = 15000;

// How long (milliseconds) the link itself keeps the other player of a match through a silence:
// longer than the match waits, so that a shorter silence is waited out and the end at the limit
// is the match's.
inline constexpr std::uint32_t kLinkPatienceMilliseconds = kSilenceLimitMilliseconds + 5000;

// The other player's silences in one match. Reset by startSilenceWatch when the match begins,
// written by heardPeer and checkSilence; times are the link's milliseconds (linkMilliseconds).
struct PeerSilence {
    std::uint32_t lastHeardAt;  // the other player's last packet
    bool silent;                // nothing from it for kSilenceNoticeMilliseconds
    std::int64_t silences;      // times it went silent so
    std::uint32_t longest;      // milliseconds: the longest time nothing came from it
};

// A match begins at `now`: nothing heard yet, nothing missed.
void startSilenceWatch(PeerSilence& silence, std::uint32_t now);

// A packet of the other player came at `now`. True when it ends a silence of
// kSilenceNoticeMilliseconds or more, whose length (milliseconds) is then in `length`.
bool heardPeer(PeerSilence& silence, std::uint32_t now, std::uint32_t& length);

// What a look at the silence at `now` finds.
enum class SilenceChange {
    None,     // nothing new
    Began,    // the other player has just been silent for kSilenceNoticeMilliseconds
    TooLong,  // silent for kSilenceLimitMilliseconds: the connection is lost
};

// Looks at the silence at `now`: Began once a silence, TooLong from the limit on.
SilenceChange checkSilence(PeerSilence& silence, std::uint32_t now);
