// The other player's silences.
#include "net/peer_silence.h"

#include <algorithm>

// Keeps the time of the last packet and derives each silence from it: checkSilence marks one as
// begun, and heardPeer ends it and reports its length.
void startSilenceWatch(PeerSilence& silence, std::uint32_t now) {
    silence = {};
    silence.lastHeardAt = now;
}

bool heardPeer(PeerSilence& silence, std::uint32_t now, std::uint32_t& length) {
    // The link's clock wraps: only the difference of two readings counts.
    const std::uint32_t gap = now - silence.lastHeardAt;
    silence.lastHeardAt = now;
    // Gaps too short to be noticed count towards the longest too.
    silence.longest = std::max(silence.longest, gap);
    if (!silence.silent) return false;
    silence.silent = false;
    length = gap;
    return true;
}

SilenceChange checkSilence(PeerSilence& silence, std::uint32_t now) {
    const std::uint32_t gap = now - silence.lastHeardAt;
    if (gap >= kSilenceLimitMilliseconds) {
        silence.longest = std::max(silence.longest, gap);
        return SilenceChange::TooLong;
    }
    // The flag stays set until heardPeer clears it, so one silence is counted and reported once.
    if (gap < kSilenceNoticeMilliseconds || silence.silent) return SilenceChange::None;
    silence.silent = true;
    silence.silences += 1;
    return SilenceChange::Began;
}
