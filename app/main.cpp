// The game's entry: the command line, start-up, the main loop until the quit message, shutdown.
#include <cstdio>

#include "app/drivers.h"
#include "app/game_options.h"
#include "app/main_loop.h"
#include "app/settings.h"
#include "app/shell_state.h"
#include "app/startup.h"

namespace {

// Exit status when the window or its OpenGL context cannot be had; the platform has said why
// on stderr. Deliberately not 0: a desktop launcher or script must see that the game never ran.
constexpr int kNoWindowStatus = 1;

// Exit status for a command line the game cannot run with.
constexpr int kUsageStatus = 2;

}  // namespace

int main(int argc, char** argv) {
    GameOptions options;
    try {
        options = readGameOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const GameOptionsError& error) {
        std::fprintf(stderr, "cycle-arena: %s\n%s", error.what(), gameUsageText());
        return kUsageStatus;
    }
    if (options.help) {
        std::fputs(gameHelpText(), stdout);
        return 0;
    }
    if (!startUp()) return kNoWindowStatus;
    if (!shellState.renderContext) {
        shutDown();
        return kNoWindowStatus;
    }
    if (!options.noSettings) openSettings();
    for (int player = 0; player < 2; ++player) {
        if (options.drivers[player] != Driver::Human) chooseDriver(player, options.drivers[player]);
    }
    for (;;) {
        const PassOutcome outcome = mainLoopPass();
        if (outcome.quit) {
            shutDown();
            closeSettings();
            return outcome.exitCode;
        }
    }
}
