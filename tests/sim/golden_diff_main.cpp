// golden-diff GOLDEN ACTUAL: compares two arena-sim traces field by field and prints each
// difference with its pass and field. Exit 0 when the files are byte for byte the same, 1 when
// they differ, 2 when one cannot be read.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "trace_compare.h"

namespace {

// Differences printed before the rest are summed up; the first few name the fault.
constexpr std::size_t kShownDifferences = 20;

std::optional<std::string> readWhole(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: golden-diff GOLDEN ACTUAL\n");
        return 2;
    }
    const std::optional<std::string> golden = readWhole(argv[1]);
    const std::optional<std::string> actual = readWhole(argv[2]);
    if (!golden || !actual) {
        std::fprintf(stderr, "golden-diff: cannot read %s\n", golden ? argv[2] : argv[1]);
        return 2;
    }
    const auto differences = traceDifferences(*golden, *actual, kShownDifferences + 1);
    for (std::size_t i = 0; i < differences.size() && i < kShownDifferences; ++i) {
        std::printf("%s\n", differences[i].c_str());
    }
    if (differences.size() > kShownDifferences) std::printf("... and more\n");
    return differences.empty() ? 0 : 1;
}
