// The scripted platform set up and fed from a scenario's lines.
#include "scripted_run.h"

#include <string>

#include "app/drivers.h"
#include "computer/computer_seat.h"
#include "devices/load_tables.h"
#include "platform/sim/sim_platform.h"
#include "settings/settings.h"

void setUpScriptedPlatform(const ScenarioHeader& header) {
    sim::setCounter(header.counterStart, header.counterFrequency);
    sim::resetSoundDevice(header.soundDevice);
    for (const auto& [file, seconds] : header.soundSeconds) sim::setSoundSeconds(file, seconds);
    sim::resetInput(true, header.keyboard, header.mouse, header.joystick);
    sim::resetWindow(header.clientWidth, header.clientHeight);
    sim::resetCursor();
    sim::resetDataFiles();
    // A failing row fails the open of its file that start-up makes for that row: rows load in
    // order, so it is the file's n-th open where n counts the rows up to it naming that file.
    for (std::int32_t row : header.failSounds) {
        std::int32_t occurrence = 0;
        for (std::int32_t r = 0; r <= row; ++r) {
            if (std::string(kSoundLoads[r].fileName) == kSoundLoads[row].fileName) ++occurrence;
        }
        sim::failDataFileOpen(kSoundLoads[row].fileName, occurrence);
    }
}

void applyScenarioChoices(const ScenarioHeader& header) {
    seedComputerPlayers(header.seed);
    if (!header.settings.empty()) applySettingsText(header.settings);
    chooseNamedDrivers(header.seats);
}

void deliverPassInput(const PassLine& pass) {
    sim::setKeyboard(pass.keys);
    sim::setMouse(pass.mouse);
    sim::setJoystick(pass.joystick);
}

void advanceScriptedClock(const PassLine& pass) {
    sim::advanceCounter(pass.ticks);
    sim::advanceSounds(pass.ticks);
    sim::setSoundStatusAnswers(pass.soundStatus);
}
