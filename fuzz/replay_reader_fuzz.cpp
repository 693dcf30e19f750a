// Fuzz target: the replay and scenario reader over any bytes, line by line as the game reads a
// watched replay and arena-sim a scenario: the header, then pass lines until the first that is
// refused. Whatever a line is, it is read or refused with a ScenarioError, and what is read
// keeps the format's ranges.
#include <cstdlib>
#include <limits>
#include <string>

#include "input_lines.h"
#include "replay/scenario_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    bool first = true;
    ScenarioHeader header;
    std::int64_t ticksLeft = std::numeric_limits<std::int64_t>::max();
    for (const std::string& line : inputLines(data, size)) {
        if (isBlankLine(line)) continue;
        try {
            if (first && looksLikeHeader(line)) {
                header = readHeader(line);
                if (header.counterFrequency < 1 || header.counterStart < 0) std::abort();
                ticksLeft -= header.counterStart;
                first = false;
                continue;
            }
            first = false;
            if (looksLikeSummary(line)) {
                const ReplaySummary summary = readSummary(line);
                if (summary.passes < 0 || !(summary.seconds >= 0.0)) std::abort();
                continue;
            }
            const PassLine pass = readPassLine(line, header.counterFrequency, ticksLeft);
            if (pass.repeat < 1 || pass.ticks < 0) std::abort();
            if (pass.ticks > 0 && pass.repeat > ticksLeft / pass.ticks) std::abort();
            ticksLeft -= pass.ticks * pass.repeat;
        } catch (const ScenarioError&) {
            return 0;
        }
    }
    return 0;
}
