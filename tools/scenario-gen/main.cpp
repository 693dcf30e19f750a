// scenario-gen: writes a random arena-sim scenario to stdout; the same seed and game time
// always give the same file. Usage: scenario-gen [--seed N] [--seconds S] > scenario.jsonl
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "platform/standard_streams.h"
#include "scenario_generator.h"

namespace {

int usage() {
    std::cerr << "usage: scenario-gen [--seed N] [--seconds S]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // The same bytes on every system: arena-sim on one reads what scenario-gen wrote on another.
    platform::useByteStandardStreams();
    scenario::ScenarioOptions options;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        char* end = nullptr;
        if (std::strcmp(argv[i], "--seed") == 0 && hasValue) {
            options.seed = std::strtoull(argv[++i], &end, 10);
        } else if (std::strcmp(argv[i], "--seconds") == 0 && hasValue) {
            options.gameSeconds = std::strtod(argv[++i], &end);
            if (!(options.gameSeconds >= 0.0)) return usage();
        } else {
            return usage();
        }
        if (end == nullptr || *end != '\0') return usage();
    }
    const scenario::ScenarioSummary summary = scenario::writeScenario(options, std::cout);
    std::cerr << "scenario-gen: seed " << options.seed << ", " << summary.lines << " lines, "
              << summary.passes << " passes, "
              << static_cast<double>(summary.ticks) / static_cast<double>(summary.counterFrequency)
              << " s of game time, " << summary.turnStorms << " turn storms\n";
    return std::cout.good() ? 0 : 1;
}
