// The line readers' fuzz inputs: the bytes split at their newlines, as the game reads a file
// line by line (the last line may lack its newline).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The lines of the `size` bytes at `data`, without their newlines.
inline std::vector<std::string> inputLines(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}
