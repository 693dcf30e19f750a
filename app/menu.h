// The window's menu (resource 101) as data: every popup, item and separator with its exact
// text, identifier and check mark. The platform draws it; the window procedure moves the checks.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/window.h"

// Command identifiers the window procedure acts on.
inline constexpr std::int32_t kCommandExit = 40002;
inline constexpr std::int32_t kCommandNewGame = 40003;
inline constexpr std::int32_t kCommandPlayerOneFirstPerson = 40030;
inline constexpr std::int32_t kCommandPlayerOneThirdPerson = 40031;
inline constexpr std::int32_t kCommandPlayerOneSkyCam = 40032;
inline constexpr std::int32_t kCommandPlayerTwoFirstPerson = 40033;
inline constexpr std::int32_t kCommandPlayerTwoThirdPerson = 40034;
inline constexpr std::int32_t kCommandPlayerTwoSkyCam = 40035;
inline constexpr std::int32_t kCommandPlayerOneSnapCamera = 40036;
inline constexpr std::int32_t kCommandPlayerTwoSnapCamera = 40039;
inline constexpr std::int32_t kCommandThreePoints = 40043;
inline constexpr std::int32_t kCommandFivePoints = 40044;
inline constexpr std::int32_t kCommandTenPoints = 40045;
inline constexpr std::int32_t kCommandDarknessOn = 40059;
inline constexpr std::int32_t kCommandDarknessOff = 40060;
inline constexpr std::int32_t kCommandPlayerOneHuman = 40100;
inline constexpr std::int32_t kCommandPlayerOneComputerEasy = 40101;
inline constexpr std::int32_t kCommandPlayerOneComputerNormal = 40102;
inline constexpr std::int32_t kCommandPlayerOneComputerHard = 40103;
inline constexpr std::int32_t kCommandPlayerTwoHuman = 40104;
inline constexpr std::int32_t kCommandPlayerTwoComputerEasy = 40105;
inline constexpr std::int32_t kCommandPlayerTwoComputerNormal = 40106;
inline constexpr std::int32_t kCommandPlayerTwoComputerHard = 40107;
inline constexpr std::int32_t kCommandSplitScreen = 40108;
inline constexpr std::int32_t kCommandMyViewOnly = 40109;
inline constexpr std::int32_t kCommandWatchReplay = 40120;
// File > Export Video...: a replay chosen from the list made into a video file.
inline constexpr std::int32_t kCommandExportVideo = 40125;
// The answers to Watch Replay's question while a match is in progress.
inline constexpr std::int32_t kCommandWatchConfirm = 40121;
inline constexpr std::int32_t kCommandWatchCancel = 40122;
inline constexpr std::int32_t kCommandLeaveOnlineGame = 40140;
inline constexpr std::int32_t kCommandHostOnlineGame = 40145;
inline constexpr std::int32_t kCommandJoinOnlineGame = 40146;
// The host's dialog's line that copies the invite code.
inline constexpr std::int32_t kCommandCopyInvite = 40147;
inline constexpr std::int32_t kCommandVolumeFull = 40160;
inline constexpr std::int32_t kCommandVolumeThreeQuarters = 40161;
inline constexpr std::int32_t kCommandVolumeHalf = 40162;
inline constexpr std::int32_t kCommandVolumeQuarter = 40163;
inline constexpr std::int32_t kCommandVolumeMute = 40164;
inline constexpr std::int32_t kCommandFrameRateVsync = 40165;
inline constexpr std::int32_t kCommandFrameRateUnlimited = 40166;
inline constexpr std::int32_t kCommandControls = 40167;
// The Controls dialog's own choices: Restore defaults, and its action lines from the first on
// (player 1's seven, then player 2's).
inline constexpr std::int32_t kCommandControlsRestore = 40168;
inline constexpr std::int32_t kCommandControlsFirstLine = 40170;
inline constexpr std::int32_t kCommandControlsLineCount = 14;

// Every command whose item carries a check mark, in identifier order.
inline constexpr std::int32_t kCheckableCommands[] = {
    kCommandPlayerOneFirstPerson,
    kCommandPlayerOneThirdPerson,
    kCommandPlayerOneSkyCam,
    kCommandPlayerTwoFirstPerson,
    kCommandPlayerTwoThirdPerson,
    kCommandPlayerTwoSkyCam,
    kCommandPlayerOneSnapCamera,
    kCommandPlayerTwoSnapCamera,
    kCommandThreePoints,
    kCommandFivePoints,
    kCommandTenPoints,
    kCommandDarknessOn,
    kCommandDarknessOff,
};

// The inert lines of the Instructions panel that tell of changed controls.
inline constexpr std::int32_t kChangedControlsLine = 40084;

// Top-level popups of the menu bar.
inline constexpr std::int32_t kMenuPopupCount = 6;

// The menu bar: kMenuPopupCount top-level popups, in order. Lives as long as the program; its
// check marks change only through checkMenuItem and resetMenuChecks.
const platform::MenuEntry* menuBar();

// Sets or clears the check mark of every item with identifier `id`; unknown identifiers do
// nothing.
void checkMenuItem(std::int32_t id, bool checked);

// Whether the item with identifier `id` is checked; false when there is none.
bool menuItemChecked(std::int32_t id);

// Enables or disables (shown greyed, not chosen) every item with identifier `id`; unknown
// identifiers do nothing. Every item starts enabled but Leave Online Game.
void enableMenuItem(std::int32_t id, bool enabled);

// False when an item with identifier `id` is disabled; true otherwise, for commands no item
// carries too.
bool menuItemEnabled(std::int32_t id);

// Shows `lines` (the controls changed from the shipped ones) in the Instructions panel under its
// control lines, and after its rules what the game does besides (computer players, online play,
// replays, the window); nothing changes when they are the lines already shown.
void showChangedControls(const std::vector<std::string>& lines);

// Puts every check mark back to how the menu starts: third person and snap camera for both
// players, 5 points, darkness off, full volume, vsync, both seats human, the split screen.
void resetMenuChecks();

// The menu's check marks and the items turned off, for a whole-program snapshot of a watched run.
struct MenuChecksPart;

// A copy of it as it stands now.
std::shared_ptr<const MenuChecksPart> saveMenuChecksPart();

// Makes `part` the state again.
void restoreMenuChecksPart(const MenuChecksPart& part);
