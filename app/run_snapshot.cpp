// The whole-program snapshot: the global records copied, each file's own state asked of it.
//
// Left out on purpose: what only mirrors the window (the menu bar's line and the Instructions
// panel as last shown, kept by the status line and the instructions: they compare against what
// the window shows, which a restore leaves as it is), what a watched run never changes (the
// textures, the sound buffers loaded at start-up, the settings file, the replay folder), and
// the watcher's own choices (the playback's pause and speed).
#include "app/run_snapshot.h"

#include <algorithm>
#include <iterator>

#include "platform/cursor.h"
#include "platform/window.h"

RunSnapshot saveRunSnapshot() {
    RunSnapshot snapshot;
    snapshot.game = gameState;
    snapshot.clock = matchClock;
    snapshot.shell = shellState;
    snapshot.views = viewLayout;
    snapshot.keyboard = keyboardState;
    snapshot.mouse = mouseState;
    snapshot.joystick = joystickState;
    snapshot.secondPad = secondPadState;
    snapshot.title = platform::windowTitle();
    snapshot.cursorCount = platform::cursorDisplayCount();
    snapshot.cursorConfined = platform::cursorConfined();
    std::copy(std::begin(playerCommands), std::end(playerCommands), snapshot.commands.begin());
    std::copy(std::begin(soundTable), std::end(soundTable), snapshot.sounds.begin());
    snapshot.mainLoop = saveMainLoopPart();
    snapshot.drivers = saveSeatDriversPart();
    snapshot.seats = saveSeatSourcesPart();
    snapshot.viewChoice = saveViewChoicePart();
    snapshot.rumble = savePadRumblePart();
    snapshot.menu = saveMenuChecksPart();
    snapshot.computer = saveComputerSeatsPart();
    snapshot.controls = saveControlsPart();
    snapshot.inputDevices = saveInputDevicesPart();
    snapshot.watchedReplay = saveWatchedReplayPart();
    snapshot.messages = platform::saveMessageQueuePart();
    snapshot.platform = platform::savePassStatePart();
    return snapshot;
}

void restoreRunSnapshot(const RunSnapshot& snapshot) {
    gameState = snapshot.game;
    matchClock = snapshot.clock;
    std::copy(snapshot.commands.begin(), snapshot.commands.end(), std::begin(playerCommands));
    // Deliberate: drawing is the watcher's choice of the moment (a seek plays on undrawn), not
    // the run's: the frames' steps are the same either way.
    const bool drawing = shellState.drawing;
    shellState = snapshot.shell;
    shellState.drawing = drawing;
    viewLayout = snapshot.views;
    keyboardState = snapshot.keyboard;
    mouseState = snapshot.mouse;
    joystickState = snapshot.joystick;
    secondPadState = snapshot.secondPad;
    platform::setWindowTitle(snapshot.title.c_str());
    while (platform::cursorDisplayCount() < snapshot.cursorCount) platform::showCursor(true);
    while (platform::cursorDisplayCount() > snapshot.cursorCount) platform::showCursor(false);
    platform::clipCursor(snapshot.cursorConfined ? &shellState.cursorClip : nullptr);
    std::copy(snapshot.sounds.begin(), snapshot.sounds.end(), std::begin(soundTable));
    restoreMainLoopPart(*snapshot.mainLoop);
    restoreSeatDriversPart(*snapshot.drivers);
    restoreSeatSourcesPart(*snapshot.seats);
    restoreViewChoicePart(*snapshot.viewChoice);
    restorePadRumblePart(*snapshot.rumble);
    restoreMenuChecksPart(*snapshot.menu);
    restoreComputerSeatsPart(*snapshot.computer);
    restoreControlsPart(*snapshot.controls);
    restoreInputDevicesPart(*snapshot.inputDevices);
    restoreWatchedReplayPart(*snapshot.watchedReplay);
    platform::restoreMessageQueuePart(*snapshot.messages);
    platform::restorePassStatePart(*snapshot.platform);
}
