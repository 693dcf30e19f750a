// arena-sim --render: which passes are written as images, and writing one as a PNG file.
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>

#include "command_line.h"

// An image or its folder that cannot be written; what() names it.
struct ImageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Whether pass `pass` (the trace's pass number) is written under `options`.
bool imageWanted(const RunOptions& options, std::int64_t pass);

// Makes the folder `dir` (and its parents) when missing. Throws ImageError when it cannot.
void makeImageFolder(const std::string& dir);

// Writes the client area as last presented to `dir`/pass-NNNNNN.png (six digits at least). Does
// nothing when the client area is empty. Throws ImageError when the file cannot be written or
// the pixels cannot be held in memory.
void writePassImage(const std::string& dir, std::int64_t pass);
