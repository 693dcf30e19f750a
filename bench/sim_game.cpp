// The game on the scripted platform.
#include "bench/sim_game.h"

#include "app/main_loop.h"
#include "app/shell_state.h"
#include "app/startup.h"
#include "game/game_state.h"
#include "platform/messages.h"
#include "platform/sim/sim_platform.h"

bool startSimGame(std::int32_t width, std::int32_t height) {
    sim::resetPlatform(kBenchTicksPerSecond, width, height);
    shellState.drawing = true;
    if (!startUp()) return false;
    mainLoopPass();  // the first frame sets the first round up; the game is still paused
    platform::postMessage({platform::MessageKind::KeyDown, platform::kKeyEscape, 0, 0});
    mainLoopPass();
    return !gameState.paused;
}

void startBenchRound() {
    platform::Message pending;
    while (platform::takeMessage(pending)) {
    }
    resetRound();
    gameState.paused = false;
    gameState.darkness = false;
}

void stopSimGame() {
    shutDown();
}
