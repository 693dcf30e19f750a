// Fuzz target: loadSound over any bytes, on the scripted platform's model sound device: the
// RIFF walk, the format check and the data read. A load that succeeds holds a buffer.
#include <cstdlib>

#include "devices/sound_device.h"
#include "devices/sound_slots.h"
#include "input_file.h"
#include "platform/sim/sim_platform.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const char* name = writeInputFile(data, size);
    if (!name) return 0;
    // A fresh device and table for every input, so that buffers do not pile up between them.
    shutdownSound();
    sim::resetSoundDevice(true);
    if (initSound() != 1) std::abort();
    const std::int32_t slot = loadSound(name);
    if (slot != kNoSound && (slot != 0 || soundTable[slot].buffer == platform::kNoBuffer)) {
        std::abort();
    }
    return 0;
}
