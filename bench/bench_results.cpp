// The median collector and the results page.
#include "bench/bench_results.h"

#include <cstring>

#include <cstdio>
#include <fstream>

#include <unistd.h>

// Reduces Google Benchmark's reports to one figure per benchmark name and builds the closing
// Markdown page. ReportRuns prints each batch as the base class does, then files times and
// counters in maps keyed by the registered name; the getters look them up and give a fallback
// value for unknown names. ResultsPage collects lines and budget verdicts in call order, and
// markdown() joins them, so write() shows only what was added before it.
MedianCollector::MedianCollector()
    : benchmark::ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

void MedianCollector::ReportRuns(const std::vector<Run>& runs) {
    benchmark::ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        // With 5 repetitions the single iterations carry repetitions == 5 and are skipped, leaving
        // the "median" aggregate; mean and deviation are skipped too.
        const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
        const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        if (!single && !median) continue;
        // The name as registered, without the run settings Google Benchmark appends.
        const std::string name = run.run_name.function_name;
        // The negative time marks the failure for the getters and makes a budget checked against
        // it count as missed.
        if (run.error_occurred) {
            nanoseconds_[name] = -1.0;
            cpuNanoseconds_[name] = -1.0;
            continue;
        }
        const double perSecond = benchmark::GetTimeUnitMultiplier(run.time_unit);
        // The adjusted time is per iteration in the run's own unit, and the multiplier is how many
        // of those units make a second: 2.5 µs is 2.5 / 1e6 * 1e9 = 2500 ns.
        nanoseconds_[name] = run.GetAdjustedRealTime() / perSecond * 1e9;
        cpuNanoseconds_[name] = run.GetAdjustedCPUTime() / perSecond * 1e9;
        counters_[name] = run.counters;
    }
}

double MedianCollector::nanoseconds(const std::string& name) const {
    const auto found = nanoseconds_.find(name);
    return found == nanoseconds_.end() ? -1.0 : found->second;
}

double MedianCollector::cpuNanoseconds(const std::string& name) const {
    const auto found = cpuNanoseconds_.find(name);
    return found == cpuNanoseconds_.end() ? -1.0 : found->second;
}

double MedianCollector::counter(const std::string& name, const std::string& counterName) const {
    const auto found = counters_.find(name);
    if (found == counters_.end()) return 0.0;
    const auto value = found->second.find(counterName);
    return value == found->second.end() ? 0.0 : value->second.value;
}

ResultsPage::ResultsPage(std::string title) : title_(std::move(title)) {}

void ResultsPage::line(const std::string& text) {
    lines_.push_back(text);
}

void ResultsPage::budget(const std::string& what, double measured, double limit,
                         const std::string& unit) {
    // The limit itself still passes, so a limit of 0 is met by exactly 0.
    const bool met = measured >= 0.0 && measured <= limit;
    const std::string shown = measured >= 0.0 ? fixed(measured, 3) + " " + unit : "not measured";
    const std::string verdict = std::string(met ? "met" : "**MISSED**") + ": " + what + ": " +
                                shown + " (budget at most " + fixed(limit, 3) + " " + unit + ")";
    lines_.push_back("- Budget " + verdict);
    if (!met) missed_.push_back(verdict);
}

std::string ResultsPage::markdown() const {
    std::string text = "## " + title_ + "\n\n";
    for (const std::string& l : lines_) text += l + "\n";
    if (!missed_.empty()) {
        text += "\nMissed budgets:\n";
        for (const std::string& m : missed_) text += "- " + m + "\n";
    }
    return text + "\n";
}

bool ResultsPage::write(const std::string& path) const {
    const std::string text = markdown();
    // Printed before the file is opened, so the page reaches stdout even when the path cannot be
    // written.
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::ofstream out(path, std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

std::string fixed(double value, int digits) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", digits, value);
    return text;
}

// The first matching argument wins, and a bare "--results=" yields an empty string rather than the
// fallback.
std::string resultsOption(int argc, char** argv, const std::string& fallback) {
    constexpr const char* kFlag = "--results=";
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], kFlag, std::strlen(kFlag)) == 0) {
            return argv[i] + std::strlen(kFlag);
        }
    }
    return fallback;
}
