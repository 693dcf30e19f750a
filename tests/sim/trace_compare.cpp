// Field-by-field comparison of two traces: each line parsed as JSON and walked in step.
#include "trace_compare.h"

#include <nlohmann/json.hpp>
#include <sstream>

namespace {

using nlohmann::json;

// getline drops the line break and yields no extra empty line after a final one, so "a\n" and "a"
// both split to the single line "a". traceDifferences has to catch that lost difference itself at
// its end.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// What a line is called in a report: its pass number, or the closing object, or its line number.
std::string lineName(const json& value, std::size_t index) {
    // contains comes before the const operator[], which must not be used with an absent key. A
    // discarded value is no object, so an unparsable line falls through to its line number,
    // counted from 1.
    if (value.is_object() && value.contains("pass")) return "pass " + value["pass"].dump();
    if (value.is_object() && value.contains("exit")) return "the closing line";
    return "line " + std::to_string(index + 1);
}

// Collects report lines up to limit_. add drops what comes after that, so callers may add without
// asking first; full() just lets them stop working early.
class Report {
   public:
    explicit Report(std::size_t limit) : limit_(limit) {}
    bool full() const { return lines_.size() >= limit_; }
    void add(const std::string& line) {
        if (!full()) lines_.push_back(line);
    }
    // Moves the lines out, so this has to be the last use of the Report.
    std::vector<std::string> take() { return std::move(lines_); }

   private:
    std::size_t limit_;
    std::vector<std::string> lines_;
};

// Walks both values in step and reports every leaf (or shape) that differs under `path`.
void compareValues(const json& golden, const json& actual, const std::string& where,
                   const std::string& path, Report& report) {
    // Once the report is full, the loops further up still run on, but each call they make returns
    // here at once.
    if (report.full()) return;
    const std::string field = path.empty() ? "the whole line" : path;
    if (golden.is_object() && actual.is_object()) {
        // json keeps object keys sorted, so differences come out in key order, not in the order
        // the line was printed. Missing and changed fields come before added ones.
        for (const auto& [key, value] : golden.items()) {
            const std::string inner = path.empty() ? key : path + "." + key;
            if (!actual.contains(key)) {
                report.add(where + ", " + inner + ": golden " + value.dump() + ", now missing");
            } else {
                compareValues(value, actual[key], where, inner, report);
            }
        }
        // Keys held by both sides were compared above, so this pass looks just for those golden
        // lacks.
        for (const auto& [key, value] : actual.items()) {
            if (!golden.contains(key)) {
                const std::string inner = path.empty() ? key : path + "." + key;
                report.add(where + ", " + inner + ": not in golden, now " + value.dump());
            }
        }
        return;
    }
    if (golden.is_array() && actual.is_array()) {
        // Entries are paired by index. If the first of two players were gone, the rest would be
        // compared with the wrong partner, so a change of length is reported alone.
        if (golden.size() != actual.size()) {
            report.add(where + ", " + field + ": golden " + std::to_string(golden.size()) +
                       " entries, now " + std::to_string(actual.size()));
            return;
        }
        for (std::size_t i = 0; i < golden.size(); ++i) {
            // The index joins the path without a dot: "players" becomes "players[1]", and the
            // object step then makes it "players[1].camera".
            compareValues(golden[i], actual[i], where, path + "[" + std::to_string(i) + "]",
                          report);
        }
        return;
    }
    // Reached by leaves and by values of different kinds, such as an object against an array.
    // Numbers compare by value, so 25 and 25.0 count as equal here.
    if (golden != actual) {
        report.add(where + ", " + field + ": golden " + golden.dump() + ", now " + actual.dump());
    }
}

// Index of the first differing byte. When one string is a prefix of the other, this is the shorter
// length.
std::size_t firstDifference(const std::string& a, const std::string& b) {
    std::size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
    return at;
}

// Characters shown of a line from its first difference with the other.
constexpr std::size_t kExcerptLength = 24;

// The start is at most line.size(), so substr cannot throw; a line that is a prefix of the other
// gives an empty excerpt.
std::string excerpt(const std::string& line, const std::string& other) {
    return "\"" + line.substr(firstDifference(line, other), kExcerptLength) + "\"";
}

json parsed(const std::string& line) {
    return json::parse(line, nullptr, /*allow_exceptions=*/false);
}

}  // namespace

// Pairs lines by position and does not realign them, so a pass dropped in the middle shifts every
// later pair. Unequal pairs go through the checks from the coarsest to the finest, and one that
// fails a coarse check is not walked field by field.
std::vector<std::string> traceDifferences(const std::string& golden, const std::string& actual,
                                          std::size_t limit) {
    Report report(limit);
    const std::vector<std::string> goldenLines = splitLines(golden);
    const std::vector<std::string> actualLines = splitLines(actual);
    const std::size_t common = std::min(goldenLines.size(), actualLines.size());
    for (std::size_t i = 0; i < common && !report.full(); ++i) {
        if (goldenLines[i] == actualLines[i]) continue;
        const json expected = parsed(goldenLines[i]);
        const json now = parsed(actualLines[i]);
        const std::string where = lineName(expected, i);
        if (expected.is_discarded() || now.is_discarded()) {
            report.add(where + ": not JSON on one side");
            continue;
        }
        if (where != lineName(now, i)) {
            report.add("line " + std::to_string(i + 1) + ": golden has " + where + ", now " +
                       lineName(now, i));
            continue;
        }
        // Has to come before compareValues, which would find no differing field here and leave the
        // change unreported.
        if (expected == now) {
            // A stored trace must match byte for byte: a float printed another way reads back
            // as the same number but is still a change.
            report.add(where + ": the same values written differently from column " +
                       std::to_string(firstDifference(goldenLines[i], actualLines[i]) + 1) +
                       ": golden " + excerpt(goldenLines[i], actualLines[i]) + ", now " +
                       excerpt(actualLines[i], goldenLines[i]));
            continue;
        }
        compareValues(expected, now, where, "", report);
    }
    // common is the shorter count, so at most one of these two loops runs.
    for (std::size_t i = common; i < goldenLines.size(); ++i) {
        report.add(lineName(parsed(goldenLines[i]), i) + ": in golden, now missing");
    }
    for (std::size_t i = common; i < actualLines.size(); ++i) {
        report.add(lineName(parsed(actualLines[i]), i) + ": not in golden, now " + actualLines[i]);
    }
    std::vector<std::string> differences = report.take();
    if (differences.empty() && golden != actual) {
        // Every line alike, yet the bytes differ: only the final line break is left.
        differences.push_back("the traces differ only in their final line break");
    }
    return differences;
}
