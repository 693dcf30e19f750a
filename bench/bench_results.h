// What a benchmark program measured, kept for its closing page: the median time of every
// benchmark as Google Benchmark reports it, and a Markdown section with the budgets checked.
#pragma once
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

// The console reporter that also keeps each benchmark's median real and CPU time. Run benchmarks
// with repetitions; a benchmark run once is kept as its single time.
class MedianCollector : public benchmark::ConsoleReporter {
   public:
    // Colours only on a terminal, so that a log file reads plainly.
    MedianCollector();

    void ReportRuns(const std::vector<Run>& runs) override;

    // Median real time per iteration of the benchmark `name` (as registered, arguments
    // included), nanoseconds; negative when it did not run or reported an error.
    double nanoseconds(const std::string& name) const;

    // The same run's CPU time per iteration of the thread that ran the benchmark (not of the
    // driver's worker threads), nanoseconds; negative when it did not run or reported an error.
    double cpuNanoseconds(const std::string& name) const;

    // A counter of the benchmark's median run; 0 when absent.
    double counter(const std::string& name, const std::string& counterName) const;

   private:
    std::map<std::string, double> nanoseconds_;
    std::map<std::string, double> cpuNanoseconds_;
    std::map<std::string, benchmark::UserCounters> counters_;
};

// A Markdown section of results with the budgets it checked.
class ResultsPage {
   public:
    explicit ResultsPage(std::string title);

    // Appends one line of Markdown (a table row, a sentence).
    void line(const std::string& text);

    // Appends a line saying whether `measured` is at most `limit` (both in `unit`), and keeps
    // the verdict. A negative `measured` (nothing measured) misses the budget.
    void budget(const std::string& what, double measured, double limit, const std::string& unit);

    // True when every budget was met.
    bool allMet() const { return missed_.empty(); }

    // The section as Markdown, with the missed budgets listed at its end.
    std::string markdown() const;

    // Writes markdown() to `path` (replacing it) and to stdout. False when the file cannot be
    // written.
    bool write(const std::string& path) const;

   private:
    std::string title_;
    std::vector<std::string> lines_;
    std::vector<std::string> missed_;
};

// The value of a program's --results=FILE argument, or `fallback` when it has none.
std::string resultsOption(int argc, char** argv, const std::string& fallback);

// `value` with `digits` decimals.
std::string fixed(double value, int digits);
