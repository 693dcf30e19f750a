// What a host shows of itself beside its link: its beacon on the local network and its port
// forwarded by the router. Both end together when hosting ends.
#pragma once

// Stops announcing the game and takes the router's mapping down. Safe when neither runs.
void stopHostPresence();
