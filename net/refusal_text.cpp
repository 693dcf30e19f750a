// The window's words for a host's refusal.
#include "net/refusal_text.h"

// Returns string literals, so the pointer stays valid and is never freed.
const char* refusalText(RefusalReason reason) {
    switch (reason) {
        case RefusalReason::Version:
            return "The other machine plays another version of the game.";
        case RefusalReason::Fingerprint:
            return "The other machine's game computes differently (another build or other sound "
                   "files).";
        // Full shares the final return with any value outside the enum.
        case RefusalReason::Full:
            break;
    }
    return "The game is full.";
}
