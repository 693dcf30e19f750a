// arena-net --sync-test: the match's steps on the scripted players, each step followed by a
// rollback and a run again, every state compared field by field; no network.
#pragma once
#include <cstdint>

#include "input_script.h"
#include "net/online_session.h"

// Runs the sync test on the started game: `steps` steps of a match with `settings`, rolling back
// `depth` steps after each. Prints what it saw on stdout, or the first difference on stderr.
// The exit status: 0 every state equal, 1 a step ran differently.
int runSyncTestCommand(std::int64_t steps, std::int32_t depth, const OnlineSettings& settings,
                       const InputScript& script);
