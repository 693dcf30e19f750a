// The window's words for a host's refusal.
#pragma once
#include "net/protocol.h"

// Why the host turned this machine away, as the window says it.
const char* refusalText(RefusalReason reason);
