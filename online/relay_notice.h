// What a waiting host says of its relay.
#pragma once
#include <string>

// The menu bar's line of a waiting host with a relay: the address to join through it, or why
// there is none (the host then waits on its own port alone); empty while the relay is being made
// or when there is none. The first time it has something to say it says it on stderr too, for a
// player who started the game from a terminal; `told` keeps whether it has.
std::string hostRelayNotice(bool& told);
