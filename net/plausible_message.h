// What the other player of a match can send. A message the packet reader takes may still name
// steps or a clock report that no machine running this match's rollback can: such a message is
// malformed too.
#pragma once

#include "net/protocol.h"
#include "net/rollback.h"

// Whether `m`, well formed and from the other player of the match that `r` runs with this
// machine's seat `localPlayer`, is one a machine playing the match could send. Its steps stay
// within what it can know: a final state and an acknowledgement need our inputs, and it never
// holds more of its own inputs than its ring keeps past what we have. Its clock report stays
// within the rollback's reach: at most the window past our inputs, at most the ring behind them.
// Messages of other kinds always are.
bool plausibleMessage(const Message& m, const RollbackSession& r, int localPlayer);
