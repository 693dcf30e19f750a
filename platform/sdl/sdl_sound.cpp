// The sound buffers on one SDL audio device: the device's callback thread only mixes; every
// control operation holds the device lock just long enough to change the mixer's voices.
#include <SDL.h>

#include <cstring>
#include <utility>
#include <vector>

#include "platform/mixer.h"
#include "platform/sdl/sdl_pass_boundary.h"
#include "platform/sdl/sdl_sound_output.h"
#include "platform/sound_buffers.h"

namespace {

// What we ask of the device; SDL converts the format and channels if it must and tells us
// the rate it really runs at.
constexpr int kWantedRate = 48000;
constexpr Uint16 kWantedFrames = 512;  // per callback: about 11 ms at 48000 Hz
constexpr Uint8 kStereo = 2;
constexpr int kBytesPerFrame = 2 * static_cast<int>(sizeof(std::int16_t));

// The device and its voices. Set by openSoundDevice, emptied by closeSoundDevice; the voices
// are written by the control operations under the device lock and by the callback.
SDL_AudioDeviceID device = 0;
platform::Mixer mixer;
float masterGain = 1.0f;  // the player's volume, set at any time, given to every mixer

void SDLCALL mixIntoStream(void*, Uint8* stream, int bytes) {
    platform::mixFrames(mixer, reinterpret_cast<std::int16_t*>(stream),
                        static_cast<std::uint32_t>(bytes / kBytesPerFrame));
}

// Holds the device lock for one control operation.
struct DeviceLock {
    DeviceLock() { SDL_LockAudioDevice(device); }
    ~DeviceLock() { SDL_UnlockAudioDevice(device); }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;
};

bool openDevice() {
    if (device != 0) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec wanted;
    std::memset(&wanted, 0, sizeof wanted);
    wanted.freq = kWantedRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = kStereo;
    wanted.samples = kWantedFrames;
    wanted.callback = mixIntoStream;
    SDL_AudioSpec obtained;
    device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    resetMixer(mixer, obtained.freq);
    setMixerMasterGain(mixer, masterGain);
    SDL_PauseAudioDevice(device, 0);
    return true;
}

}  // namespace

namespace platform {

bool openSoundDevice() {
    const bool opened = sdl::deviceOpened(sdl::Device::Sound, openDevice());
    // A watched replay recorded without sound plays without it: its sounds never load.
    if (!opened) closeSoundDevice();
    return opened;
}

void closeSoundDevice() {
    if (device == 0) return;
    SDL_CloseAudioDevice(device);  // the callback has returned for good after this
    device = 0;
    resetMixer(mixer, mixer.deviceRate);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

SoundBuffer createSoundBuffer(std::vector<std::uint8_t>&& samples, const char*) {
    if (device == 0) return kNoBuffer;
    DeviceLock lock;
    return addMixerBuffer(mixer, std::move(samples));
}

void releaseSoundBuffer(SoundBuffer buffer) {
    if (device == 0) return;
    std::vector<std::uint8_t> freed;  // freed when this returns, after the lock is let go
    {
        DeviceLock lock;
        freed = removeMixerBuffer(mixer, buffer);
    }
}

bool playSoundBuffer(SoundBuffer buffer, bool looping) {
    if (device == 0) return false;
    DeviceLock lock;
    return playMixerBuffer(mixer, buffer, looping);
}

void stopSoundBuffer(SoundBuffer buffer) {
    if (device == 0) return;
    DeviceLock lock;
    stopMixerBuffer(mixer, buffer);
}

bool setSoundBufferPosition(SoundBuffer buffer, std::uint32_t sample) {
    if (device == 0) return false;
    DeviceLock lock;
    return setMixerBufferPosition(mixer, buffer, sample);
}

std::uint32_t soundBufferStatus(SoundBuffer buffer) {
    if (device == 0) return 0;
    std::uint32_t status = 0;
    {
        DeviceLock lock;
        status = mixerBufferStatus(mixer, buffer);
    }
    return sdl::soundStatusAnswer(status);
}

bool setSoundBufferVolume(SoundBuffer buffer, std::int32_t hundredthsOfDecibel) {
    if (device == 0) return false;
    DeviceLock lock;
    return setMixerBufferVolume(mixer, buffer, hundredthsOfDecibel);
}

bool setSoundBufferPan(SoundBuffer buffer, std::int32_t pan) {
    if (device == 0) return false;
    DeviceLock lock;
    return setMixerBufferPan(mixer, buffer, pan);
}

void setMasterGain(float gain) {
    masterGain = gain;
    if (device == 0) return;
    DeviceLock lock;
    setMixerMasterGain(mixer, masterGain);
}

bool setSoundBufferFrequency(SoundBuffer buffer, std::int32_t hertz) {
    if (device == 0) return false;
    DeviceLock lock;
    return setMixerBufferFrequency(mixer, buffer, hertz);
}

}  // namespace platform

namespace platform::sdl {

void holdSoundOutput(bool hold) {
    if (device != 0) SDL_PauseAudioDevice(device, hold ? 1 : 0);
}

std::vector<VoiceSettings> saveSoundVoices() {
    std::vector<VoiceSettings> saved;
    const DeviceLock lock;
    for (const platform::MixerVoice& v : mixer.voices) {
        saved.push_back({v.handle, v.playing, v.looping, v.position, v.volume, v.pan, v.frequency,
                         v.gainLeft, v.gainRight});
    }
    return saved;
}

void restoreSoundVoices(const std::vector<VoiceSettings>& voices) {
    const DeviceLock lock;
    for (std::size_t i = 0; i < voices.size() && i < mixer.voices.size(); ++i) {
        platform::MixerVoice& v = mixer.voices[i];
        const VoiceSettings& saved = voices[i];
        if (v.handle != saved.handle) continue;
        v.playing = saved.playing;
        v.looping = saved.looping;
        v.position = saved.position;
        v.volume = saved.volume;
        v.pan = saved.pan;
        v.frequency = saved.frequency;
        v.gainLeft = saved.gainLeft;
        v.gainRight = saved.gainRight;
    }
}

}  // namespace platform::sdl
