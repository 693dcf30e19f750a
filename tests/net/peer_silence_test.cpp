// The other player's silences: one notice a silence, its length when it ends, the end of the
// match at the limit, and the link's clock wrapping in between.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "net/peer_silence.h"

namespace {

// One moment of a match: a packet heard, or a look at the silence, and what it must find.
struct Moment {
    std::uint32_t at;  // milliseconds after the match began
    bool packet;       // a packet came (else: a look)
    SilenceChange look;
    bool endsSilence;      // the packet ends a silence...
    std::uint32_t length;  // ...this long
};

struct Timeline {
    const char* what;
    std::uint32_t start;  // the link's clock when the match began
    std::vector<Moment> moments;
    std::int64_t silences;
    std::uint32_t longest;
};

constexpr std::uint32_t kNotice = kSilenceNoticeMilliseconds;
constexpr std::uint32_t kLimit = kSilenceLimitMilliseconds;
constexpr std::uint32_t kNearWrap = 0xFFFFFF00u;

const Timeline kTimelines[] = {
    {"packets a little less often than the notice: never silent",
     0,
     {{kNotice - 1, false, SilenceChange::None, false, 0},
      {kNotice - 1, true, SilenceChange::None, false, 0},
      {2 * kNotice - 2, false, SilenceChange::None, false, 0},
      {2 * kNotice - 2, true, SilenceChange::None, false, 0}},
     0,
     kNotice - 1},
    {"a 3 s cut: told once, then its length when packets come again",
     0,
     {{100, true, SilenceChange::None, false, 0},
      {100 + kNotice, false, SilenceChange::Began, false, 0},
      {2000, false, SilenceChange::None, false, 0},
      {3100, true, SilenceChange::None, true, 3000},
      {3200, false, SilenceChange::None, false, 0},
      {3200 + kNotice, false, SilenceChange::Began, false, 0}},
     2,
     3000},
    {"silent up to the limit: the connection is lost there, not before",
     0,
     {{kNotice, false, SilenceChange::Began, false, 0},
      {kLimit - 1, false, SilenceChange::None, false, 0},
      {kLimit, false, SilenceChange::TooLong, false, 0}},
     1,
     kLimit},
    {"the link's clock wraps during a silence",
     kNearWrap,
     {{kNotice - 1, false, SilenceChange::None, false, 0},
      {kNotice, false, SilenceChange::Began, false, 0},
      {kNotice + 500, true, SilenceChange::None, true, kNotice + 500}},
     1,
     kNotice + 500},
};

TEST(PeerSilence, NoticedOnceEndedWithItsLengthLostAtTheLimit) {
    for (const Timeline& timeline : kTimelines) {
        SCOPED_TRACE(timeline.what);
        PeerSilence silence;
        startSilenceWatch(silence, timeline.start);
        for (const Moment& m : timeline.moments) {
            SCOPED_TRACE(m.at);
            const std::uint32_t now = timeline.start + m.at;
            if (m.packet) {
                std::uint32_t length = 0;
                EXPECT_EQ(heardPeer(silence, now, length), m.endsSilence);
                if (m.endsSilence) {
                    EXPECT_EQ(length, m.length);
                }
            } else {
                EXPECT_EQ(checkSilence(silence, now), m.look);
            }
        }
        EXPECT_EQ(silence.silences, timeline.silences);
        EXPECT_EQ(silence.longest, timeline.longest);
    }
}

}  // namespace
