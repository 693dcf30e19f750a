// The player's choices kept between runs in one JSON file: the menu's choices, the window, the
// volume, the frame rate, the controls and the texts the online dialogs offer.
#pragma once
#include <string>

// Where the settings live: $XDG_CONFIG_HOME/cycle-arena/settings.json, or ~/.config/... when
// XDG_CONFIG_HOME is unset or not an absolute path. Empty when neither can be found.
std::string settingsPath();

// Reads the settings file, applies what it holds through the window procedure's own commands
// and saves from now on. A missing file changes nothing. A damaged, unreadable or out-of-range
// one is reported in one line on stderr and moved aside to settings.json.bad (a free name next
// to it when that exists); what could be read of it still applies. Call once, after start-up;
// without this call (the scenario runner, the tests, --no-settings) nothing is read or written.
void openSettings();

// The settings openSettings read and applied, as JSON text (a replay records them); empty when
// it read none.
std::string appliedSettingsText();

// Applies settings given as JSON text (a replay's) as openSettings applies a file's, reading and
// writing no file. False when the text is not a JSON object.
bool applySettingsText(const std::string& text);

// Stops reading and writing the settings until the next openSettings (the run's end, a
// watched replay).
void closeSettings();

// Whether the settings file is read and written: openSettings was called and closeSettings not
// since.
bool settingsInUse();

// Writes the settings file whole when anything kept in it changed since it was read or last
// written: to a temporary file, then renamed over it. Does nothing before openSettings.
void saveSettings();
