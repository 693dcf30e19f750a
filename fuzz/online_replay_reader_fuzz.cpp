// Fuzz target: the online replay reader over any bytes, line by line as the game and arena-net
// read an online replay: the header, then step lines until the summary or the first line that is
// refused. Whatever a line is, it is read or refused with a ScenarioError, and what is read
// keeps the format's ranges.
#include <cstdlib>
#include <string>

#include "input_lines.h"
#include "replay/online_replay_reader.h"
#include "replay/scenario_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    bool first = true;
    for (const std::string& line : inputLines(data, size)) {
        if (isBlankLine(line)) continue;
        try {
            if (first) {
                first = false;
                (void)looksLikeOnlineReplay(line);
                const OnlineReplayHeader header = readOnlineReplayHeader(line);
                const std::int32_t points = header.settings.pointsToWin;
                const std::int32_t player = header.localPlayer;
                if (player != kWatcherReplay && (player < 0 || player > 1)) std::abort();
                if (points != 3 && points != 5 && points != 10) std::abort();
                for (std::int32_t steps : header.soundSteps) {
                    if (steps < 0) std::abort();
                }
                continue;
            }
            if (looksLikeSummary(line)) {
                if (readSummary(line).steps < -1) std::abort();
                return 0;
            }
            if (readOnlineStepLine(line).repeat < 1) std::abort();
        } catch (const ScenarioError&) {
            return 0;
        }
    }
    return 0;
}
