// The readers take file names, as the game gives them: each fuzz input is written to a file of
// this process's own and read back by name.
#pragma once
#include <cstddef>
#include <cstdint>

// Writes `size` bytes to this process's input file and returns its name; null when the file
// cannot be written.
const char* writeInputFile(const std::uint8_t* data, std::size_t size);
