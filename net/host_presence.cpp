// Hosting's end for the beacon and the router's mapping.
#include "net/host_presence.h"

#include "net/lan_games.h"
#include "net/port_mapping.h"

void stopHostPresence() {
    stopAnnouncing();
    stopPortMapping();
}
