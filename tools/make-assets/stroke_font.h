// A small stroke font for the signs, digits and wall lettering: each glyph a few polylines in a
// box 4 units wide and 6 high, laid out into pixel coordinates for paintStrokes.
#pragma once
#include <string>
#include <vector>

#include "tools/make-assets/canvas.h"

// The strokes of `text` (digits, space and the capitals A C D E I L N P R S U W Y; other
// characters stay blank), glyphs `height` pixels high and `xScale` times as wide as the font
// draws them, the whole line centred on (centreX, centreY).
std::vector<Polyline> textStrokes(const std::string& text, float centreX, float centreY,
                                  float height, float xScale);
