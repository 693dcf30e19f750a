// An online match in the game's window: hosting or joining, each drawn frame of the match, the
// messages it ends with, and the way back to a local game.
#pragma once
#include <cstdint>
#include <string>

#include "net/online_session.h"

// Hosts an online match on `port` of every address: the window shows that it waits for the
// other player, who plays player 2. False when the port cannot be had; the reason is shown in
// the window and nothing else changes.
bool hostOnlineGame(std::uint16_t port);

// Joins the match hosted at `host` (name or address) and `port`, playing player 2. False when
// the name does not resolve; the reason is shown in the window and nothing else changes.
bool joinOnlineGame(const std::string& host, std::uint16_t port);

// Whether an online match is being set up, played, or shows its end: the window is not a local
// game then.
bool onlineGameActive();

// The line the menu bar shows while an online game is active: how the connection or the match
// stands ("Joining 127.0.0.1:28760 (Esc cancels)"); empty when there is nothing to say.
const std::string& onlineNotice();

// Whether the match's steps run: the game state is the match's, shared by both machines, and
// the frame is the online one.
bool onlineMatchRunning();

// Whether the window shows the match (running or ended) rather than the local game: the frame
// is runOnlineFrame.
bool onlineViewShown();

// Once per main-loop pass before the frame: takes in what the network brought, starts the match
// when both machines agree and shows how the connection stands.
void serviceOnlineGame();

// One drawn frame of the match, in place of the local frame: this machine's player's input
// (either player's controls, or its computer), the steps up to the match clock, the sounds, and
// that player's view across the client area with both scores.
void runOnlineFrame();

// Runs the match's steps due by `due` (time since the match began by this machine's clock, in
// clock units: kClockUnitsPerStep a step), one at a time, each with the input `readInput` gives for
// it, a few dozen at most; the first call also makes a due correction and sends the inputs when no
// step is due. The online frame's steps, and the headless machine's.
OnlineFrame advanceOnlineSteps(std::int64_t due, StepInput (*readInput)());

// Esc while online: pauses or resumes the match at its next step on both machines, cancels the
// waiting for the other player, or, once the match has ended, returns to a local game. False
// when no online game is active (Esc is the local game's).
bool takeOnlineEscape();

// Pauses the match at its next step unless it is paused (the window lost the keyboard).
void pauseOnlineMatch();

// The local player's camera choice (kCameraFirstPerson... of net/step_input.h), made at the
// match's next step on both machines.
void chooseOnlineCamera(std::uint8_t choice);

// The player (0 or 1) this machine plays in the match.
int onlinePlayer();

// Game > Leave Online Game: the online game ends (the other machine is told) and the window
// returns to a local game, paused. Nothing when no online game is active.
void leaveOnlineGame();

// Leaves an active online game at once (the game quits): the other machine is told.
void quitOnlineGame();
