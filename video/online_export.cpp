// The online replay's frames: one pass of the game's main loop a video frame, the watching
// doing the steps.
#include "video/online_export.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "app/main_loop.h"
#include "app/replay_session.h"
#include "game/match_clock.h"
#include "platform/messages.h"
#include "platform/sim/sim_platform.h"
#include "replay/online_replay_format.h"
#include "replay/online_replay_play.h"
#include "replay/online_replay_reader.h"
#include "replay/online_replay_watch.h"
#include "replay/replay_watch.h"
#include "replay/scenario_reader.h"
#include "video/headless_game.h"
#include "video/video_encoder.h"

namespace {

// The scripted counter's ticks a second: a whole number of them a video frame and a step.
constexpr std::int64_t kCounterFrequency = 1200000;
constexpr std::int64_t kTicksPerFrame = kCounterFrequency / kExportFramesPerSecond;
static_assert(kCounterFrequency % kExportFramesPerSecond == 0 &&
              kCounterFrequency % kStepsPerSecond == 0);

// Stereo frames of sound a video frame lasts.
constexpr std::int64_t kSoundPerFrame = kExportSoundRate / kExportFramesPerSecond;
static_assert(kExportSoundRate % kExportFramesPerSecond == 0);

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

File openReplay(const std::string& path) {
    return File(std::fopen(path.c_str(), "rb"), std::fclose);
}

// The steps the replay holds, read through once. Throws VideoError naming the file and line of
// a line that is not valid or a summary that disagrees, so that no minutes are spent before it.
// A replay cut short (no summary: the recording program stopped) is exported as far as it goes,
// as the watching plays it.
std::int64_t countSteps(const ExportRequest& request) {
    const File in = openReplay(request.replayPath);
    if (!in) throw VideoError("cannot open the replay " + request.replayPath);
    std::string text;
    std::int64_t lineNumber = 0;
    std::int64_t steps = 0;
    try {
        for (bool first = true; nextTextLine(in.get(), lineNumber, text); first = false) {
            if (first) {
                readOnlineReplayHeader(text);
            } else if (looksLikeSummary(text)) {
                const ReplaySummary summary = readSummary(text);
                if (summary.steps != steps) {
                    throw ScenarioError("the summary says " + std::to_string(summary.steps) +
                                        " steps, the replay holds " + std::to_string(steps));
                }
            } else {
                const OnlineStepLine line = readOnlineStepLine(text);
                if (line.repeat > kMostReplaySteps - steps) {
                    throw ScenarioError("the replay holds more than a week of play");
                }
                steps += line.repeat;
            }
        }
    } catch (const ScenarioError& error) {
        throw VideoError(request.replayPath + " line " + std::to_string(lineNumber) + ": " +
                         error.what());
    }
    if (steps == 0) throw VideoError(request.replayPath + " holds no step to play");
    return steps;
}

// The watching set up as File > Watch Replay... sets it up, and set going as the player's Esc
// does. Throws VideoError with the watching's reason when it will not.
void startWatching(const ExportRequest& request) {
    std::string why;
    if (!openWatchedReplay(request.replayPath, why)) throw VideoError(why);
    watchOpenedReplay();
    platform::postMessage({platform::MessageKind::KeyDown, platform::kKeyEscape, 0, 0});
}

}  // namespace

bool isOnlineReplay(const std::string& path) {
    const File in = openReplay(path);
    std::string text;
    std::int64_t lineNumber = 0;
    try {
        return in && nextTextLine(in.get(), lineNumber, text) && looksLikeOnlineReplay(text);
    } catch (const ScenarioError&) {
        return false;
    }
}

ExportOutcome exportOnlineReplay(const ExportRequest& request,
                                 const std::function<void(double)>& progress,
                                 const std::atomic<bool>& cancel) {
    const std::int64_t steps = countSteps(request);
    checkVideoFolder(request);
    VideoEncoder encoder(request.videoPath,
                         {request.width, request.height, kExportFramesPerSecond, kExportSoundRate});
    ScenarioHeader header;
    header.counterFrequency = kCounterFrequency;
    header.clientWidth = request.width;
    header.clientHeight = request.height;
    HeadlessGame game(header);
    startWatching(request);
    std::vector<std::int16_t> sound(2 * static_cast<std::size_t>(kSoundPerFrame));
    std::int64_t shownSteps = -1;  // the steps the last frame written shows
    std::int64_t percentShown = 0;
    for (std::int64_t frame = 0;; ++frame) {
        if (cancel.load()) return ExportOutcome::Cancelled;
        // The first frame shows the start, before any step.
        if (frame > 0) {
            sim::advanceCounter(kTicksPerFrame);
            sim::advanceSounds(kTicksPerFrame);
        }
        if (mainLoopPass().quit) throw VideoError("the game quit while the replay played");
        if (!watchingOnline()) throw VideoError("the game stopped watching the replay");
        const std::int64_t played = onlineReplayStepsPlayed();
        // Past the end the watching holds still on the last step: the video ends there.
        if (onlineWatchingOver() && played == shownSteps) break;
        encoder.addPicture(videoPicture(request).rgb.data());
        writeSound(encoder, kSoundPerFrame, sound);
        shownSteps = played;
        const std::int64_t percent = played * 100 / steps;
        if (percent > percentShown) {
            percentShown = percent;
            progress(static_cast<double>(played) / static_cast<double>(steps));
        }
    }
    if (shownSteps != steps) throw VideoError(onlineWatchNotice());
    encoder.finish();
    return ExportOutcome::Written;
}
