// The menu bar's line: a feature's notice first, else the shell's hint.
#include "app/status_line.h"

#include "app/drivers.h"
#include "app/shell_state.h"
#include "game/game_state.h"
#include "online/online_play.h"
#include "platform/window.h"
#include "replay/replay_watch.h"

namespace {

// What the menu bar shows now. From program start; written by refreshStatusLine.
std::string shownLine;

bool computerSeat(int player) {
    return seatDriver(player) != Driver::Human;
}

// What a seat is called in the start line: the person's controls, or the computer driving it.
// The line fits the free space of a 640-pixel window's menu bar (39 characters).
std::string seatText(int player) {
    if (computerSeat(player)) return std::string(driverTitle(seatDriver(player))) + " computer";
    return player == 0 ? "you (mouse)" : "you (keys , .)";
}

}  // namespace

std::string shellHint(bool played) {
    if (!played) {
        if (!computerSeat(0) && !computerSeat(1)) return "Esc to play: P1 mouse, P2 keys , and .";
        if (computerSeat(0) && computerSeat(1)) {
            return std::string("Esc to watch: ") + driverTitle(seatDriver(0)) + " vs " +
                   driverTitle(seatDriver(1)) + " computer";
        }
        return "Esc: " + seatText(0) + " vs " + seatText(1);
    }
    if (computerSeat(0) && computerSeat(1)) {
        return std::string("Computers: P1 ") + driverTitle(seatDriver(0)) + ", P2 " +
               driverTitle(seatDriver(1));
    }
    for (int player = 0; player < 2; ++player) {
        if (computerSeat(player)) {
            return "Player " + std::to_string(player + 1) + ": " + driverLabel(seatDriver(player));
        }
    }
    return "";
}

void refreshStatusLine() {
    if (!gameState.paused) shellState.playStarted = true;
    std::string line;
    if (watchingReplay()) {
        line = watchedReplayLine();
    } else if (onlineGameActive()) {
        // An online game speaks for itself: the seats are the match's then.
        line = onlineNotice();
    } else if (shellState.refusedPoints != 0) {
        line = std::to_string(shellState.refusedPoints) + " Points refused: a score reached it";
    } else {
        line = shellHint(shellState.playStarted);
    }
    if (line == shownLine) return;
    shownLine = line;
    platform::showNotice(shownLine.c_str());
}
