// Games on the local network, as the online session and the Join dialog use them: a hosting
// machine announces its game every second while it waits and plays; a joining one lists what it
// hears. Nothing of it runs unless a game is hosted or the Join dialog is open.
#pragma once
#include <cstdint>

#include "net/lan_beacon.h"

// Starts announcing the game hosted on `port` (0: nothing is announced) with `pointsToWin`.
void startAnnouncing(std::uint16_t port, std::int32_t pointsToWin);

// Sends the beacon when one is due; `playerIn`: the other player has joined; `watchersFull`: so
// have as many watchers as the host takes.
void announceHosting(bool playerIn, bool watchersFull);

// Stops announcing. Safe when not announcing.
void stopAnnouncing();

// Starts listening for the games on the local network, with an empty list.
void startListeningForGames();

// Takes in the beacons that came and forgets the games gone quiet. True when the list changed.
bool listenForGames();

// The games heard, newest first.
const LanGames& heardGames();

// Stops listening and empties the list. Safe when not listening.
void stopListeningForGames();
