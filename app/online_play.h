// An online match in the game's window: hosting or joining, each drawn frame of the match, the
// messages it ends with, and the way back to a local game.
#pragma once
#include <cstdint>
#include <string>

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
