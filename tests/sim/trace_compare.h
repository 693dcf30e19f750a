// Comparing two arena-sim traces field by field, so that a changed golden trace says which pass
// and which field moved instead of showing two long lines that differ somewhere.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

// The differences between `golden` and `actual` (whole traces, JSON Lines), one readable line
// each, at most `limit` of them: "pass 3, players[1].camera.yaw: golden 0.017453292, now 0.5".
// A line that parses alike on both sides but differs in its bytes is reported too, so an empty
// result means the traces are byte for byte the same.
std::vector<std::string> traceDifferences(const std::string& golden, const std::string& actual,
                                          std::size_t limit);
