// arena-net --play: an online replay's match played again without a screen, writing the same
// per-step trace as the live match, as fast as the steps run.
#pragma once
#include <cstdio>
#include <string>

// Plays the online replay at `path` on the started game, writing each step's trace line to
// `trace` (null: none). The exit status: 0 played to its summary, 1 damaged (played up to the
// damage; stderr says where), 2 not an online replay that can be read.
int playOnlineReplayFile(const std::string& path, std::FILE* trace);
