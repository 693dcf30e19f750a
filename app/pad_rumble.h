// A crash felt in the hands: the crashed player's pad shakes once.
#pragma once

// Shakes the pad of each player whose crash was flagged since the previous call.
void rumbleNewCrashes();
