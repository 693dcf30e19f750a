// The sounds of an online match, from the loaded files.
#include "online/online_sounds.h"

#include "devices/load_tables.h"
#include "devices/sound_device.h"
#include "game/game_state.h"
#include "net/step_sounds.h"

OnlineSounds onlineSounds() {
    OnlineSounds sounds{};
    for (const SoundLoad& load : kSoundLoads) {
        const std::uint32_t samples = waveSampleCount(load.fileName);
        sounds.lengthSteps[load.id] = soundLengthSteps(samples, load.frequency);
        sounds.mixerSlots[load.id] = gameState.soundSlots[load.id];
    }
    return sounds;
}
