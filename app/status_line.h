// The line of text in the menu bar's free space: what a watched replay or the online game has
// to say, else the shell's own hints (how to begin, which seats a computer drives).
#pragma once
#include <string>

// Once a pass, after the message: puts the line the state now calls for in the menu bar when it
// differs from the one shown.
void refreshStatusLine();

// The shell's hint for the seats as they stand: before the first play (`played` false), how to
// begin and who plays; later, each seat a computer drives ("Player 2: Computer (Normal)"), and
// nothing when both are people.
std::string shellHint(bool played);
