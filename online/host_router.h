// The host's router and invite in the window: while a hosted game waits for its other player,
// a dialog says whether the router opened the port and gives the line to send the other
// player, with a line that copies it.
#pragma once
#include <cstdint>
#include <string>

// Whether hosting asks the local router to forward the port: the game's start-up says so unless
// its command line's --no-router said not; nothing else asks (the tests' hosts stay off the
// machine's network). Off at program start. `stunServer` (the command line's --stun; "": none
// given) replaces the settings' STUN server.
void askRouterWhenHosting(bool ask, const std::string& stunServer);

// Hosting has begun on `port`: asks the router (unless told not to) and shows the host's
// dialog with what is known yet.
void startHostRouter(std::uint16_t port);

// Once per pass: while the host waits, the dialog tells the router's answer when it comes; it
// closes when the match begins or hosting ends.
void watchHostRouter();

// The dialog's copy line: the invite onto the clipboard.
void copyHostInvite();
