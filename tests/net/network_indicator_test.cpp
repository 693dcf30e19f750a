// The network indicator's line: the figures, a warning in place of the colour when the link lost
// packets or stalled, and never longer than the menu bar's free space, whatever the figures.
#include "online/network_indicator.h"

#include <gtest/gtest.h>

namespace {

struct IndicatorCase {
    NetworkFigures figures;
    int localPlayer;
    int points;
    const char* line;
};

constexpr IndicatorCase kLines[] = {
    {{2, 1, 0.0, 0, 0, false}, 0, 3, "Red, to 3: 2 ms, delay 1, 0.0 rb/s"},
    {{104, 2, 9.96, 2, 0, false}, 1, 10, "Blue, to 10: 104 ms, delay 2, 10 rb/s"},
    {{300, 4, 36.4, 5, 0, true}, 0, 5, "Lost 5%: 300 ms, delay 4, 36 rb/s"},
    {{300, 4, 1.25, 5, 12, true}, 1, 3, "Link stalls: 300 ms, delay 4, 1.2 rb/s"},
    // The largest figures the line shows.
    {{65000, 4, 5000.0, 100, 0, true}, 1, 10, "Lost 99%: 999 ms, delay 4, 999 rb/s"},
    {{65000, 4, 5000.0, 0, 0, false}, 1, 10, "Blue, to 10: 999 ms, delay 4, 999 rb/s"},
    {{65000, 4, 5000.0, 100, 400, true}, 1, 10, "Link stalls: 999 ms, delay 4, 999 rb/s"},
};

// The free space of a 640-pixel window's menu bar shows 39 characters.
constexpr std::size_t kLongestLine = 39;

TEST(NetworkIndicator, TheLineShowsTheFiguresAndWarnsWithinTheFreeSpace) {
    for (const IndicatorCase& c : kLines) {
        LinkQuality quality{};
        quality.figures = c.figures;
        quality.seconds = 1;
        const std::string line = networkIndicator(quality, c.localPlayer, c.points);
        EXPECT_EQ(line, c.line);
        EXPECT_LE(line.size(), kLongestLine) << line;
    }
}

}  // namespace
