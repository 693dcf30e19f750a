// A whole-program snapshot of a watched run: everything a pass carries to the next, asked of
// each owner of state, so that restoring one and playing the same passes on gives the same
// states as playing from the start.
#pragma once
#include <array>
#include <memory>
#include <string>

#include "app/drivers.h"
#include "app/main_loop.h"
#include "app/menu.h"
#include "app/pad_rumble.h"
#include "app/seats.h"
#include "app/shell_state.h"
#include "app/view_choice.h"
#include "computer/computer_seat.h"
#include "devices/controls.h"
#include "devices/input_devices.h"
#include "devices/input_snapshots.h"
#include "devices/sound_slots.h"
#include "game/game_state.h"
#include "game/match_clock.h"
#include "game/player_command.h"
#include "platform/pass_state.h"
#include "render/view_layout.h"
#include "replay/replay_watch.h"

struct RunSnapshot {
    // The global records, copied whole.
    GameState game;
    MatchClock clock;
    std::array<PlayerCommand, 2> commands;
    ShellState shell;
    ViewLayout views;
    KeyboardState keyboard;
    MouseState mouse;
    JoystickState joystick;
    JoystickState secondPad;
    std::array<SoundSlot, kMaxSounds> sounds;
    std::string title;         // the window's caption: the frame rate as last set
    std::int32_t cursorCount;  // the cursor's display count
    bool cursorConfined;       // the cursor confined to shell.cursorClip
    // Each file's own state, through its owner's save and restore pair.
    std::shared_ptr<const MainLoopPart> mainLoop;
    std::shared_ptr<const SeatDriversPart> drivers;
    std::shared_ptr<const SeatSourcesPart> seats;
    std::shared_ptr<const ViewChoicePart> viewChoice;
    std::shared_ptr<const PadRumblePart> rumble;
    std::shared_ptr<const MenuChecksPart> menu;
    std::shared_ptr<const ComputerSeatsPart> computer;
    std::shared_ptr<const ControlsPart> controls;
    std::shared_ptr<const InputDevicesPart> inputDevices;
    std::shared_ptr<const WatchedReplayPart> watchedReplay;
    std::shared_ptr<const platform::MessageQueuePart> messages;
    std::shared_ptr<const platform::PassStatePart> platform;
};

// The program's state between two passes.
RunSnapshot saveRunSnapshot();

// Makes `snapshot` the program's state between two passes. What the window shows (the menu
// bar's line, the Instructions panel) follows at the next pass.
void restoreRunSnapshot(const RunSnapshot& snapshot);
