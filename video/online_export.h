// An online match's replay (a player's or a watcher's) made into a video: played headless on the
// scripted platform by the game's own watching of online replays, in the game's own start-up,
// main loop and frame, drawn offscreen, its sounds mixed by the game's mixer.
//
// Time: the match runs its fixed 120 steps a second by the watching's clock, and the scripted
// counter advances exactly a sixtieth of a second a frame, so video frame n shows the state after
// step 2n (the last frame the replay's last step). The sound is mixed a frame's worth after each
// frame's steps.
#pragma once
#include <atomic>
#include <functional>
#include <string>

#include "video/replay_export.h"

// Whether the file at `path` starts as an online match's replay does. False for any other file,
// or one that cannot be read (the export then says why).
bool isOnlineReplay(const std::string& path);

// Exports the online replay as exportReplay does (replay_export.h): the same progress, cancel,
// errors and no half file. A replay recorded by another build is exported as watching plays it,
// with the watching's warning on stderr; a damaged line is refused, naming it, before any work.
ExportOutcome exportOnlineReplay(const ExportRequest& request,
                                 const std::function<void(double)>& progress,
                                 const std::atomic<bool>& cancel);
