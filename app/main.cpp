// The game's entry: start-up, the main loop until the quit message, shutdown.
#include "app/main_loop.h"
#include "app/shell_state.h"
#include "app/startup.h"

namespace {

// Exit status when the window or its OpenGL context cannot be had; the platform has said why
// on stderr. Deliberately not 0: a desktop launcher or script must see that the game never ran.
constexpr int kNoWindowStatus = 1;

}  // namespace

int main() {
    if (!startUp()) return kNoWindowStatus;
    if (!shellState.renderContext) {
        shutDown();
        return kNoWindowStatus;
    }
    for (;;) {
        const PassOutcome outcome = mainLoopPass();
        if (outcome.quit) {
            shutDown();
            return outcome.exitCode;
        }
    }
}
