// The window procedure and the menu commands. Commands change the game record directly; the
// next frame sees them.
#include "app/window_procedure.h"

#include "app/drivers.h"
#include "app/export_menu.h"
#include "app/menu.h"
#include "app/pause.h"
#include "app/pixel_format.h"
#include "app/seats.h"
#include "app/shell_state.h"
#include "app/view_choice.h"
#include "app/viewport.h"
#include "devices/input_devices.h"
#include "game/game_state.h"
#include "game/match_flow.h"
#include "net/step_input.h"
#include "online/online_menu.h"
#include "online/online_play.h"
#include "platform/counter.h"
#include "platform/cursor.h"
#include "platform/window.h"
#include "render/render_state.h"
#include "replay/replay_menu.h"
#include "settings/controls_dialog.h"
#include "settings/options_menu.h"
#include "settings/settings_file.h"

namespace {

// The exit code the quit message carries.
constexpr std::int32_t kExitCode = 0;

void create() {
    shellState.renderContext = platform::createRenderContext(setPixelFormatForWindow());
    // The render state needs the new context current; without one there is nothing to set.
    if (shellState.drawing && shellState.renderContext) initRenderState();
    shellState.palette = createPalette();
    gameState.counterFrequency = platform::readCounterFrequency();
    shellState.fpsWindowStart = platform::readCounter();
}

void destroy() {
    platform::deleteRenderContext();
    shellState.renderContext = false;
    if (shellState.palette) releasePalette();
    shellState.palette = false;
    platform::postMessage({platform::MessageKind::Quit, kExitCode, 0, 0});
}

// The window lost the keyboard, or a player's pad was pulled out: paused, so nobody crashes
// while away; an online match pauses on both machines.
void pauseAway() {
    if (onlineGameActive()) {
        pauseOnlineMatch();
    } else {
        pausePlay();
    }
}

void padLost(std::int32_t pad) {
    const int player = padPlayer(pad);
    if (player >= 0 && seatIsLocal(player)) pauseAway();
}

void toggleFullscreen() {
    platform::setFullscreen(!platform::windowPlacement().fullscreen);
}

void postDestroy() {
    platform::postMessage({platform::MessageKind::Destroy, 0, 0, 0});
}

// F1: free the cursor and go. Deliberately leaves `paused` as it is.
void quitKey() {
    shellState.cursorReleased = 1;
    platform::showCursor(true);
    platform::clipCursor(nullptr);
    postDestroy();
}

void keyDown(std::int32_t code) {
    if (code == platform::kKeyEscape && escapeStopsVideoExport()) {
        // Esc stops a running video export before it does anything else, unless a replay is
        // being watched.
    } else if (code == platform::kKeyEscape && shellState.watchedReplayOver) {
        // The main loop leaves the replay after this pass: it restarts the game.
        shellState.localGameWanted = true;
    } else if (code == platform::kKeyEscape && !takeOnlineEscape()) {
        togglePause();
    }
    if (code == platform::kKeyF1) quitKey();
    if (code == platform::kKeyF11) toggleFullscreen();
}

// A camera-mode command: its item checked, the player's other two unchecked.
struct CameraCommand {
    std::int32_t id;
    int player;
    std::uint8_t mode;  // as an online match's step carries it
};
constexpr CameraCommand kCameraCommands[] = {
    {kCommandPlayerOneFirstPerson, 0, kCameraFirstPerson},
    {kCommandPlayerOneThirdPerson, 0, kCameraThirdPerson},
    {kCommandPlayerOneSkyCam, 0, kCameraSkyCam},
    {kCommandPlayerTwoFirstPerson, 1, kCameraFirstPerson},
    {kCommandPlayerTwoThirdPerson, 1, kCameraThirdPerson},
    {kCommandPlayerTwoSkyCam, 1, kCameraSkyCam},
};

struct PointsCommand {
    std::int32_t id;
    std::int32_t points;
};
constexpr PointsCommand kPointsCommands[] = {
    {kCommandThreePoints, 3},
    {kCommandFivePoints, 5},
    {kCommandTenPoints, 10},
};

bool chooseCamera(std::int32_t id) {
    for (const CameraCommand& chosen : kCameraCommands) {
        if (chosen.id != id) continue;
        for (const CameraCommand& other : kCameraCommands) {
            if (other.player == chosen.player) checkMenuItem(other.id, other.id == id);
        }
        // In an online match the camera changes at a step of the match, on both machines.
        if (onlineMatchRunning()) {
            chooseOnlineCamera(chosen.mode);
        } else {
            gameState.players[chosen.player].cameraDistance =
                cameraModeDistance(chosen.player, chosen.mode);
        }
        return true;
    }
    return false;
}

void toggleSnapCamera(int player, std::int32_t id) {
    if (onlineMatchRunning()) {
        const bool snap = !menuItemChecked(id);
        checkMenuItem(id, snap);
        chooseOnlineCamera(kCameraSnapChanged | (snap ? kCameraSnapOn : 0));
        return;
    }
    bool& snap = gameState.players[player].snapCamera;
    snap = !snap;
    checkMenuItem(id, snap);
}

// A points choice holds only while both scores are still below it; otherwise nothing changes,
// the check mark included.
bool choosePoints(std::int32_t id) {
    for (const PointsCommand& chosen : kPointsCommands) {
        if (chosen.id != id) continue;
        if (gameState.players[0].score < chosen.points &&
            gameState.players[1].score < chosen.points) {
            gameState.pointsToWin = chosen.points;
            for (const PointsCommand& other : kPointsCommands) {
                checkMenuItem(other.id, other.id == id);
            }
        } else {
            // The refusal changes nothing of the game; the menu bar's line says why.
            shellState.refusedPoints = chosen.points;
        }
        return true;
    }
    return false;
}

void setDarkness(bool on) {
    checkMenuItem(kCommandDarknessOn, on);
    checkMenuItem(kCommandDarknessOff, !on);
    gameState.darkness = on;
}

// Every other identifier (the explanation, help and credit lines) does nothing.
void command(std::int32_t id) {
    // A command the menu shows disabled (during an online game) does nothing, whoever sent it.
    if (!menuItemEnabled(id)) return;
    if (chooseCamera(id) || choosePoints(id) || chooseOption(id) || chooseControlsCommand(id) ||
        driverCommand(id) || chooseViewCommand(id) || chooseWatchAnswer(id) ||
        chooseOnlineCommand(id)) {
        return;
    }
    switch (id) {
        case kCommandExit:
            platform::showCursor(true);
            platform::clipCursor(nullptr);
            postDestroy();
            break;
        case kCommandWatchReplay:
            askForReplayList();
            break;
        case kCommandExportVideo:
            askForReplayList(ReplayListUse::Export);
            break;
        case kCommandLeaveOnlineGame:
            leaveOnlineGame();
            break;
        case kCommandNewGame:
            startNewMatch();
            break;
        case kCommandPlayerOneSnapCamera:
            toggleSnapCamera(0, id);
            break;
        case kCommandPlayerTwoSnapCamera:
            toggleSnapCamera(1, id);
            break;
        case kCommandDarknessOn:
            setDarkness(true);
            break;
        case kCommandDarknessOff:
            setDarkness(false);
            break;
        default:
            break;
    }
}

}  // namespace

std::int32_t windowProcedure(const platform::Message& message) {
    // A refused points choice is told until the next key or command.
    if (message.kind == platform::MessageKind::KeyDown ||
        message.kind == platform::MessageKind::Command) {
        shellState.refusedPoints = 0;
    }
    switch (message.kind) {
        case platform::MessageKind::Create:
            create();
            break;
        // The close box destroys the window as a Destroy message does.
        case platform::MessageKind::Destroy:
        case platform::MessageKind::Close:
            destroy();
            break;
        case platform::MessageKind::Size:
            resizeViews(message.width, message.height);
            break;
        case platform::MessageKind::KeyDown:
            keyDown(message.code);
            break;
        case platform::MessageKind::Command:
            command(message.code);
            break;
        case platform::MessageKind::FocusLost:
            pauseAway();
            break;
        case platform::MessageKind::PadLost:
            padLost(message.code);
            break;
        case platform::MessageKind::Quit:
            break;
    }
    // What the message changed of the player's choices and the window lasts to the next run.
    saveSettings();
    return 0;
}
