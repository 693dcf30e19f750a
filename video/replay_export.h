// A run's replay made into a video: played headless on the scripted platform, through the game's
// own start-up, main loop and frame, drawn on an offscreen GL context, its sounds mixed by the
// game's mixer, and encoded by video_encoder.
//
// Time: the replay's passes keep their recorded counter times, so the game computes exactly the
// states it computed when recorded. Video frame n (60 a second) shows the last pass whose time
// is at most n / 60 s after the first pass; passes no frame shows run undrawn. The sound is mixed
// from the state each pass leaves until the next pass's time.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

// What is exported, where to, and how large.
struct ExportRequest {
    std::string replayPath;
    std::string videoPath;      // .webm or .mp4
    std::int32_t width = 1280;  // pixels, even
    std::int32_t height = 720;  // pixels, even
};

// Video frames a second, and stereo sound frames a second.
inline constexpr std::int32_t kExportFramesPerSecond = 60;
inline constexpr std::int32_t kExportSoundRate = 48000;

// How an export ended.
enum class ExportOutcome { Written, Cancelled };

// Exports the replay: a run's as above, an online match's by exportOnlineReplay
// (video/online_export.h). `progress` hears the share done, 0 to 1, each time it grows by a
// percent; the export stops between two passes once `cancel` is set, leaving no file. Throws
// VideoError (video_encoder.h) for a replay that cannot be read or played, a video that cannot
// be encoded or written, or no GL to draw with; nothing is left behind then either. Run it once
// in a process: the game's start-up and shutdown run inside it.
ExportOutcome exportReplay(const ExportRequest& request,
                           const std::function<void(double)>& progress,
                           const std::atomic<bool>& cancel);
