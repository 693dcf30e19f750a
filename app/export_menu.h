// File > Export Video...: a replay chosen from the list (as Watch Replay's), then the video's
// file name asked, then the export running beside the game with its progress bar in the menu
// bar; Esc stops it (Delete while a replay is watched, where Esc pauses the watching) and nothing
// is written.
#pragma once
#include <string>

// Call after every pass, after chosenReplay: asks the video's name for the replay chosen to
// export, starts the export once it is given, and shows the running export's progress and its
// end in the menu bar; `watching`: a replay is being watched (the line names Delete, not Esc).
void serviceVideoExport(bool watching);

// Esc: stops a running export as cancelVideoExport does, unless a replay was being watched at
// the last pass (Esc pauses the watching then). Whether it stopped one.
bool escapeStopsVideoExport();

// Delete or Esc while an export runs, or the game quitting: stops it (it leaves no file). False,
// doing nothing, when none runs.
bool cancelVideoExport();

// The video's name offered for the replay at `path`: the replay's own, in its folder, with the
// extension .webm.
std::string offeredVideoName(const std::string& path);
