// Reading the watched run's lines for their passes' times alone.
#include "replay/run_scan.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <vector>

#include "platform/regular_file.h"
#include "replay/replay_watch.h"
#include "replay/scenario_reader.h"

namespace {

// A line of the run: `repeat` passes of `ticks` each, from pass `firstPass` on, the counter
// `ticksBefore` after its first reading when the line begins.
struct ScannedLine {
    std::int64_t firstPass;
    std::int64_t ticksBefore;
    std::int64_t ticks;
    std::int64_t repeat;
};

// The scan of the replay watched. Started by startRunScan, read on by scanRun, cleared by
// stopRunScan.
struct RunScan {
    std::FILE* in = nullptr;  // owned
    std::int64_t lineNumber = 0;
    std::int64_t frequency = 1;
    std::int64_t counterStart = 0;
    std::vector<ScannedLine> lines;
    std::int64_t passes = 0;
    std::int64_t ticks = 0;
    bool done = true;
};

RunScan scan;

std::int64_t ticksAt(const ScannedLine& line, std::int64_t pass) {
    return line.ticksBefore + (pass - line.firstPass + 1) * line.ticks;
}

}  // namespace

void startRunScan(const std::string& path) {
    stopRunScan();
    std::string why;
    scan.in = platform::openRegularFile(path.c_str(), &why);
    scan.done = scan.in == nullptr;
    std::string text;
    try {
        if (scan.done || !nextTextLine(scan.in, scan.lineNumber, text)) {
            scan.done = true;
            return;
        }
        const ScenarioHeader header = readHeader(text);
        scan.frequency = header.counterFrequency;
        scan.counterStart = header.counterStart;
    } catch (const ScenarioError&) {
        scan.done = true;
    }
}

void scanRun(std::int64_t lines) {
    std::string text;
    for (std::int64_t read = 0; !scan.done && read < lines; ++read) {
        try {
            if (!nextTextLine(scan.in, scan.lineNumber, text)) {
                scan.done = true;
                break;
            }
            if (looksLikeSummary(text)) continue;
            const PassLine line = readPassLine(
                text, scan.frequency,
                std::numeric_limits<std::int64_t>::max() - scan.counterStart - scan.ticks);
            // As the watching does: the run ends before the pass that quit it.
            if (std::any_of(line.messages.begin(), line.messages.end(), endsTheRun)) {
                scan.done = true;
                break;
            }
            scan.lines.push_back({scan.passes, scan.ticks, line.ticks, line.repeat});
            scan.passes += line.repeat;
            scan.ticks += line.ticks * line.repeat;
        } catch (const ScenarioError&) {
            scan.done = true;
        }
    }
}

bool runScanDone() {
    return scan.done;
}

std::int64_t runScannedPasses() {
    return scan.passes;
}

std::int64_t runTicksAtPass(std::int64_t pass) {
    if (pass < 0 || scan.lines.empty()) return 0;
    pass = std::min(pass, scan.passes - 1);
    const auto line = std::upper_bound(
        scan.lines.begin(), scan.lines.end(), pass,
        [](std::int64_t wanted, const ScannedLine& l) { return wanted < l.firstPass; });
    return ticksAt(*(line - 1), pass);
}

std::int64_t runPassAtTicks(std::int64_t ticks) {
    // The first line that begins after `ticks`: the pass is in the line before it.
    const auto after = std::upper_bound(
        scan.lines.begin(), scan.lines.end(), ticks,
        [](std::int64_t wanted, const ScannedLine& l) { return wanted < l.ticksBefore + l.ticks; });
    if (after == scan.lines.begin()) return -1;
    const ScannedLine& line = *(after - 1);
    if (line.ticks == 0) return line.firstPass + line.repeat - 1;
    const std::int64_t within = std::min(line.repeat, (ticks - line.ticksBefore) / line.ticks);
    return line.firstPass + within - 1;
}

std::int64_t runScanFrequency() {
    return scan.frequency;
}

void stopRunScan() {
    if (scan.in != nullptr) std::fclose(scan.in);
    scan = {};
}
