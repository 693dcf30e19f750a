// A crash felt in the hands: the crashed player's pad shakes once.
#pragma once
#include <memory>

// Shakes the pad of each player whose crash was flagged since the previous call.
void rumbleNewCrashes();

// The crashes already felt, for a whole-program snapshot of a watched run.
struct PadRumblePart;

// A copy of it as it stands now.
std::shared_ptr<const PadRumblePart> savePadRumblePart();

// Makes `part` the state again.
void restorePadRumblePart(const PadRumblePart& part);
