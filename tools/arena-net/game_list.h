// arena-net --list-games: the games on the local network as the Join dialog hears them.
#pragma once

// Listens for up to `seconds`; at each change of the list prints it as one JSON line with the
// milliseconds since listening began. The exit status: 0 once a game was heard, 1 none heard.
int listGames(double seconds);
