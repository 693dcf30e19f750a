// Running a scenario or a run's replay on the scripted platform, shared by arena-sim and the
// video export: the platform set up from the header, the game's choices applied after start-up,
// each pass's counter, sounds and input delivered before the pass runs.
#pragma once
#include "replay/scenario_reader.h"

// Sets the scripted platform up as the header says, before the game starts.
void setUpScriptedPlatform(const ScenarioHeader& header);

// After start-up: the seed (the game's generator holds its seed from program start), then a
// recording's settings, applied where the game applied them, then the seats, as the game
// chooses its command line's drivers after the settings.
void applyScenarioChoices(const ScenarioHeader& header);

// What the passes of `pass` read from the devices, every one of them alike.
void deliverPassInput(const PassLine& pass);

// Before each pass of `pass`: the counter and the model's sounds advance by its ticks and the
// recorded sound status answers are set.
void advanceScriptedClock(const PassLine& pass);
