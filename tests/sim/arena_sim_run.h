// Running the arena-sim binary on a scenario and reading its trace back, for the timeline tests.
#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// What one run printed.
struct Trace {
    int status = -1;                     // exit status
    std::string output;                  // stdout as written
    std::vector<std::string> lines;      // stdout, line by line
    std::vector<nlohmann::json> passes;  // the pass objects
    nlohmann::json closing;              // the closing object (null when none)
    std::string errors;                  // stderr
};

// Runs arena-sim with `scenario` (JSON Lines) on its stdin and the shell words `options`.
Trace runArenaSim(const std::string& scenario, const std::string& options = "");

// Runs arena-sim with `scenario` on its stdin and its stdout sent where the shell text
// `destination` says ("> /dev/full", "| head -c 1"); only the status and stderr are kept.
Trace runArenaSimInto(const std::string& scenario, const std::string& destination);

// Builds a scenario line by line.
class Scenario {
   public:
    // A line; an empty initializer ({}) is the empty object, one default pass.
    Scenario& line(const nlohmann::json& object) {
        text_ += (object.is_null() ? nlohmann::json::object() : object).dump() + "\n";
        return *this;
    }
    // `count` passes of the default length with `fields` (the line's repeat).
    Scenario& passes(std::int64_t count, nlohmann::json fields = nlohmann::json::object()) {
        fields["repeat"] = count;
        return line(fields);
    }
    const std::string& text() const { return text_; }

   private:
    std::string text_;
};

// Index of the first pass at or after `from` for which `test` holds; -1 when none.
template <typename Test>
std::int64_t firstPass(const Trace& trace, Test test, std::int64_t from = 0) {
    for (std::size_t i = static_cast<std::size_t>(from); i < trace.passes.size(); ++i) {
        if (test(trace.passes[i])) return static_cast<std::int64_t>(i);
    }
    return -1;
}
