// The player's choices kept between runs in one JSON file: the menu's choices, the window, the
// volume, the frame rate, the controls and the texts the online dialogs offer.
#pragma once
#include <string>

#include "settings/settings_file.h"

// Reads the settings file, applies what it holds through the window procedure's own commands
// and saves from now on. A missing file changes nothing. A damaged, unreadable, oversized
// (settings/settings_reader.h) or out-of-range one is reported in one line on stderr and moved
// aside to settings.json.bad (a free name next to it when that exists); what could be read of it
// still applies. Call once, after start-up; without this call (the scenario runner, the tests,
// --no-settings) nothing is read or written.
void openSettings();

// Applies settings given as JSON text (a replay's) as openSettings applies a file's, reading and
// writing no file. False when readSettingsText refuses the text.
bool applySettingsText(const std::string& text);
