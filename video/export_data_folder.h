// Where the export finds the game's images and sounds: the scripted platform reads them from
// the working folder, so the export works in the game's data folder.
#pragma once
#include "video/replay_export.h"

// Makes the request's file names absolute, then makes the first of these that holds the game's
// images the working folder: the working folder itself (a build folder), the program's folder,
// the installed data folder beside it. Throws VideoError when none does.
void useGameDataFolder(ExportRequest& request);
