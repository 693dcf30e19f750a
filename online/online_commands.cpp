// The online game's menu: which commands are off, and the camera choice as a step choice.
#include "online/online_commands.h"

#include "app/menu.h"
#include "net/step_input.h"

namespace {

// The menu commands that would change the match's state on one machine only, or start
// something else in its window: they do nothing during an online game.
constexpr std::int32_t kCommandsOffline[] = {
    kCommandNewGame,
    kCommandThreePoints,
    kCommandFivePoints,
    kCommandTenPoints,
    kCommandDarknessOn,
    kCommandDarknessOff,
    kCommandPlayerOneHuman,
    kCommandPlayerOneComputerEasy,
    kCommandPlayerOneComputerNormal,
    kCommandPlayerOneComputerHard,
    kCommandPlayerTwoHuman,
    kCommandPlayerTwoComputerEasy,
    kCommandPlayerTwoComputerNormal,
    kCommandPlayerTwoComputerHard,
    kCommandWatchReplay,
    kCommandHostOnlineGame,
    kCommandJoinOnlineGame,
    kCommandSplitScreen,
    kCommandMyViewOnly,
};

// Each player's camera commands: offline in the match for the machine that does not play it.
constexpr std::int32_t kCameraCommands[2][4] = {
    {kCommandPlayerOneFirstPerson, kCommandPlayerOneThirdPerson, kCommandPlayerOneSkyCam,
     kCommandPlayerOneSnapCamera},
    {kCommandPlayerTwoFirstPerson, kCommandPlayerTwoThirdPerson, kCommandPlayerTwoSkyCam,
     kCommandPlayerTwoSnapCamera},
};

}  // namespace

void setOfflineCommands(bool online, int player) {
    for (std::int32_t id : kCommandsOffline) enableMenuItem(id, !online);
    enableMenuItem(kCommandLeaveOnlineGame, online);
    for (int p = 0; p < 2; ++p) {
        for (std::int32_t id : kCameraCommands[p]) enableMenuItem(id, !online || p == player);
    }
}

std::uint8_t checkedCamera(int player) {
    const std::int32_t* ids = kCameraCommands[player];
    std::uint8_t choice = kCameraThirdPerson;
    if (menuItemChecked(ids[0])) choice = kCameraFirstPerson;
    if (menuItemChecked(ids[2])) choice = kCameraSkyCam;
    choice |= kCameraSnapChanged;
    if (menuItemChecked(ids[3])) choice |= kCameraSnapOn;
    return choice;
}
