// The waiting host's relay line.
#include "online/relay_notice.h"

#include <cstdio>

#include "net/relay_link.h"

std::string hostRelayNotice(bool& told) {
    const RelayStatus relay = relayStatus();
    // An empty answer leaves the notice already shown in place, as serviceOnlineGame shows only a
    // non-empty one.
    if (!relay.open || relay.state == TurnState::Allocating) return "";
    const bool ready = relay.state == TurnState::Ready;
    // The caller asks again on each pass while it waits, so without this flag stderr would repeat
    // the line every time.
    if (!told) {
        told = true;
        const std::string said =
            ready ? "hosting through the relay at " + relayAddressText(relay.relayed) : relay.error;
        std::fprintf(stderr, "cycle-arena: %s\n", said.c_str());
    }
    return ready ? "Hosting: join through the relay at " + relayAddressText(relay.relayed) +
                       " (Esc cancels)"
                 : relay.error + " Waiting for the other player without it (Esc cancels)";
}
