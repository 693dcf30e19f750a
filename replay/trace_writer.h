// The trace: one JSON object per pass with the game state after it, and the closing object;
// written by arena-sim and by the game's --trace alike. Each line is built whole in a string before
// it is written.
#pragma once
#include <cstdint>
#include <string>

// The state after pass number `pass`: `rendered` whether a frame ran in it.
std::string passLine(std::int64_t pass, bool rendered);

// {"exit": code}: the main loop ended with `code`.
std::string exitLine(std::int32_t code);

// {"end": true}: the scenario ran out first.
std::string endLine();
