// The game's start-up and shutdown of devices, sounds and models.
#include "app/game_init.h"

#include "app/shell_state.h"
#include "devices/input_devices.h"
#include "devices/load_tables.h"
#include "devices/sound_device.h"
#include "devices/sound_slots.h"
#include "game/game_state.h"
#include "render/cycle_model.h"

namespace {

// Joystick x and y axes report this range.
constexpr std::int32_t kJoystickAxisMin = -256;
constexpr std::int32_t kJoystickAxisMax = 256;

void loadSounds() {
    for (const SoundLoad& load : kSoundLoads) {
        const std::int32_t slot = loadSound(load.fileName);
        gameState.soundSlots[load.id] = slot;
        setSoundFrequency(slot, load.frequency);
        setSoundVolume(slot, load.volume);
        setSoundPan(slot, load.pan);
    }
}

}  // namespace

std::int32_t initGame() {
    initSound();
    createInput();
    setupKeyboard();
    setupMouse();
    setupJoystick(kJoystickAxisMin, kJoystickAxisMax, kJoystickAxisMin, kJoystickAxisMax);
    loadSounds();
    if (shellState.drawing && shellState.renderContext) createCycleModels();
    return 1;
}

std::int32_t shutdownGame() {
    stopAllSounds();
    releaseAllSounds();
    shutdownSound();
    releaseKeyboard();
    releaseMouse();
    releaseJoystick();
    releaseInput();
    // The lists live as long as the rendering context. On the normal way out the window's
    // destruction has already deleted the context, and the lists went with it: GL must not be
    // called without a current context.
    deleteCycleModels(shellState.drawing && shellState.renderContext);
    return 1;
}
