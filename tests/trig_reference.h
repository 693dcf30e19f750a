// The reference the game's own sine and cosine are checked against: the C library's quadruple
// precision functions (113 bits), rounded once to double.
#pragma once

#include <cstdint>
#include <random>

// The correctly rounded sine of x (radians); decided is false when the quadruple value lies
// too close to a midpoint between two doubles to tell which is nearer.
double referenceSin(double x, bool& decided);

// The correctly rounded cosine of x (radians); decided as for referenceSin.
double referenceCos(double x, bool& decided);

// The kinds of argument checked: the steering's headings (whole turns of 90 degrees, in
// radians), half camera angles (any float radians, halved), angles within two full turns, and
// any finite double.
enum class TrigRange { Heading, HalfCameraAngle, TwoTurns, AnyDouble };
inline constexpr TrigRange kTrigRanges[] = {TrigRange::Heading, TrigRange::HalfCameraAngle,
                                            TrigRange::TwoTurns, TrigRange::AnyDouble};

// The range's name, for reports.
const char* trigRangeName(TrigRange range);

// One random argument of the range (radians).
double randomArgument(TrigRange range, std::mt19937_64& random);
