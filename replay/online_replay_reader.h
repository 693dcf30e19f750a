// Reading an online replay's lines (the game's watching, arena-net's playing, the fuzz target):
// the header and the step lines, checked field by field; the closing line is a replay summary
// (replay/scenario_reader.h). Anything else is refused with a ScenarioError saying why.
#pragma once
#include <string>

#include "replay/online_replay_format.h"

// True when the line is a JSON object whose "header" holds "online" (it may still be invalid).
bool looksLikeOnlineReplay(const std::string& line);

// Reads the header line. Throws ScenarioError when it is not valid or of a newer version.
OnlineReplayHeader readOnlineReplayHeader(const std::string& line);

// Reads a step line. Throws ScenarioError when it is not valid.
OnlineStepLine readOnlineStepLine(const std::string& line);
