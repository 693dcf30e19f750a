// What both kinds of export share: the game started headless on the scripted platform for the
// export's pictures and sounds, and the checks made before any work.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/sim/sim_platform.h"
#include "replay/scenario_reader.h"
#include "video/replay_export.h"
#include "video/video_encoder.h"

// Refused before minutes of work: a video that could not be put in place at the end. Throws
// VideoError when the video's folder is not there.
void checkVideoFolder(const ExportRequest& request);

// The game started on the scripted platform as `header` says, drawing offscreen and mixing its
// sounds at kExportSoundRate, its choices applied; shut down when this goes. Throws VideoError
// when the game cannot start or has no GL to draw with.
struct HeadlessGame {
    explicit HeadlessGame(const ScenarioHeader& header);
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;
    bool started = false;
};

// Mixes `frames` more stereo frames of the game's sound into the video, a buffer's worth at a
// time.
void writeSound(VideoEncoder& encoder, std::int64_t frames, std::vector<std::int16_t>& buffer);

// The game's picture now, checked to be of the video's size. Throws VideoError when it is not.
sim::ClientImage videoPicture(const ExportRequest& request);
