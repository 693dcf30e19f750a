// The menu bar's line: a feature's notice first, else the shell's hint.
#include "app/status_line.h"

#include "app/drivers.h"
#include "app/online_play.h"
#include "game/game_state.h"
#include "platform/window.h"

namespace {

// The line's state. From program start; the notice set by showFeatureNotice, the rest by
// refreshStatusLine.
struct StatusLine {
    std::string notice;   // a feature's text; empty: the hints show
    std::string shown;    // what the menu bar shows now
    bool played = false;  // play has run at least once since program start
};

StatusLine statusLine;

bool computerSeat(int player) {
    return seatDriver(player) != Driver::Human;
}

// What a seat is called in the start line: its controls, or the computer driving it.
std::string seatText(int player) {
    if (computerSeat(player)) return driverLabel(seatDriver(player));
    return player == 0 ? "P1 mouse" : "P2 keys , .";
}

}  // namespace

void showFeatureNotice(const std::string& text) {
    statusLine.notice = text;
}

std::string shellHint(bool played) {
    if (!played) {
        if (!computerSeat(0) && !computerSeat(1)) return "Press Esc to play: P1 mouse, P2 keys , .";
        return "Press Esc: " + seatText(0) + " vs " + seatText(1);
    }
    if (computerSeat(0) && computerSeat(1)) {
        return std::string("P1 ") + driverLabel(seatDriver(0)) + ", P2 " +
               driverLabel(seatDriver(1));
    }
    for (int player = 0; player < 2; ++player) {
        if (computerSeat(player)) {
            return "Player " + std::to_string(player + 1) + ": " + driverLabel(seatDriver(player));
        }
    }
    return "";
}

void refreshStatusLine() {
    if (!gameState.paused) statusLine.played = true;
    // An online game speaks for itself: the seats are the match's then.
    const std::string line = !statusLine.notice.empty() || onlineGameActive()
                                 ? statusLine.notice
                                 : shellHint(statusLine.played);
    if (line == statusLine.shown) return;
    statusLine.shown = line;
    platform::showNotice(statusLine.shown.c_str());
}
