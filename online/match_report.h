// The lines on stderr that say how an online match went.
#pragma once

// The match's steps, rollbacks, waits and hashes and its network figures, one line each on
// stderr for whoever looks into how a match went; nothing when no match ran.
void reportMatch();
