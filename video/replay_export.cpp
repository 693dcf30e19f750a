// The replay's passes run on the scripted platform in render mode, each drawn only when a video
// frame shows it; the pictures and the mixed sound go to the encoder as the passes go by.
#include "video/replay_export.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "app/main_loop.h"
#include "app/shell_state.h"
#include "platform/sim/sim_platform.h"
#include "replay/replay_watch.h"
#include "replay/scenario_reader.h"
#include "tools/arena-sim/scripted_run.h"
#include "video/headless_game.h"
#include "video/online_export.h"
#include "video/video_encoder.h"

namespace {

// The replay read whole: its header and every pass it plays, a line's repeats kept as one.
struct ReadReplay {
    ScenarioHeader header;
    std::vector<PassLine> lines;
    std::int64_t passes = 0;
};

// Reads the replay up to its end or its recorded quit, with every size it gives the window
// made the export's size. Throws VideoError naming the file and line of a line that is not
// valid.
ReadReplay readReplay(const ExportRequest& request) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(request.replayPath.c_str(), "rb"),
                                                       std::fclose);
    if (!in) throw VideoError("cannot open the replay " + request.replayPath);
    ReadReplay replay;
    std::string text;
    std::int64_t lineNumber = 0;
    std::int64_t advance = 0;
    bool first = true;
    try {
        while (nextTextLine(in.get(), lineNumber, text)) {
            if (first && looksLikeHeader(text)) {
                first = false;
                replay.header = readHeader(text);
                continue;
            }
            first = false;
            if (looksLikeSummary(text)) {
                readSummary(text);
                continue;
            }
            PassLine line = readPassLine(text, replay.header.counterFrequency,
                                         INT64_MAX - replay.header.counterStart - advance);
            bool quits = false;
            for (platform::Message& message : line.messages) {
                quits = quits || endsTheRun(message);
                // Deliberate: the views keep the video's size whatever the recorded window did.
                if (message.kind == platform::MessageKind::Size) {
                    message.width = request.width;
                    message.height = request.height;
                }
            }
            if (quits) break;
            advance += line.ticks * line.repeat;
            replay.passes += line.repeat;
            replay.lines.push_back(std::move(line));
        }
    } catch (const ScenarioError& error) {
        throw VideoError(request.replayPath + " line " + std::to_string(lineNumber) + ": " +
                         error.what());
    }
    if (replay.passes == 0) throw VideoError(request.replayPath + " holds no pass to play");
    replay.header.clientWidth = request.width;
    replay.header.clientHeight = request.height;
    return replay;
}

// Where the video stands: the time reached and the frames and sound written up to it. Times
// are in counter ticks since the first pass; frame n is due at n * frequency / 60 ticks.
struct Timeline {
    std::int64_t frequency;
    std::int64_t framesWritten = 0;
    std::int64_t soundWritten = 0;  // stereo frames of sound

    // Whether frame `frame` is due at or before `ticks` (ticks >= -1).
    bool frameDue(std::int64_t frame, std::int64_t ticks) const {
        return ticks >= 0 && frame <= framesBy(ticks, kExportFramesPerSecond);
    }
    // Sound frames due before `ticks` (>= 0): those at or before it, less one landing on it.
    std::int64_t soundBefore(std::int64_t ticks) const {
        const bool onIt = ticks % frequency * kExportSoundRate % frequency == 0;
        return framesBy(ticks, kExportSoundRate) + (onIt ? 0 : 1);
    }
    // The last frame, at `rate` frames a second, due at or before `ticks` (>= 0): split into
    // whole seconds and the rest, so that no product can overflow.
    std::int64_t framesBy(std::int64_t ticks, std::int64_t rate) const {
        return ticks / frequency * rate + ticks % frequency * rate / frequency;
    }
};

// Stereo frames of sound mixed and encoded at a time.
constexpr std::size_t kSoundChunkFrames = 4096;

// Mixes the sound up to `frames` stereo frames from the start into the video.
void writeSoundUpTo(VideoEncoder& encoder, Timeline& timeline, std::int64_t frames,
                    std::vector<std::int16_t>& buffer) {
    if (frames <= timeline.soundWritten) return;
    writeSound(encoder, frames - timeline.soundWritten, buffer);
    timeline.soundWritten = frames;
}

}  // namespace

ExportOutcome exportReplay(const ExportRequest& request,
                           const std::function<void(double)>& progress,
                           const std::atomic<bool>& cancel) {
    if (isOnlineReplay(request.replayPath)) return exportOnlineReplay(request, progress, cancel);
    const ReadReplay replay = readReplay(request);
    checkVideoFolder(request);
    // The encoder first: an unknown extension is refused before the game starts.
    VideoEncoder encoder(request.videoPath,
                         {request.width, request.height, kExportFramesPerSecond, kExportSoundRate});
    HeadlessGame game(replay.header);
    Timeline timeline{replay.header.counterFrequency};
    std::vector<std::int16_t> sound(2 * kSoundChunkFrames);
    sim::ClientImage picture;
    std::int64_t passTime = 0;  // the time of the pass running now: the first runs at 0
    std::int64_t passesRun = 0;
    std::int64_t percentShown = 0;
    bool quit = false;  // the game quit by itself: the video ends there
    for (std::size_t lineIndex = 0; lineIndex < replay.lines.size() && !quit; ++lineIndex) {
        const PassLine& line = replay.lines[lineIndex];
        deliverPassInput(line);
        for (std::int64_t i = 0; i < line.repeat && !quit; ++i) {
            if (cancel.load()) return ExportOutcome::Cancelled;
            // The last pass has no next one: it shows the frames due at its own time.
            const bool lastPass = lineIndex + 1 == replay.lines.size() && i + 1 == line.repeat;
            const std::int64_t nextTicks = i + 1 < line.repeat
                                               ? line.ticks
                                               : (lastPass ? 1 : replay.lines[lineIndex + 1].ticks);
            // The frames this pass shows: those due from its time until the next pass's.
            const std::int64_t shownUntil = passTime + nextTicks - 1;
            const bool shown = timeline.frameDue(timeline.framesWritten, shownUntil);
            shellState.drawing = shown;
            advanceScriptedClock(line);
            if (i == 0) {
                for (const platform::Message& message : line.messages) {
                    platform::postMessage(message);
                }
            }
            quit = mainLoopPass().quit;
            if (shown && !quit) picture = videoPicture(request);
            while (!picture.rgb.empty() && timeline.frameDue(timeline.framesWritten, shownUntil)) {
                encoder.addPicture(picture.rgb.data());
                ++timeline.framesWritten;
            }
            passTime += nextTicks;
            writeSoundUpTo(encoder, timeline, timeline.soundBefore(passTime), sound);
            ++passesRun;
            const std::int64_t percent = passesRun * 100 / replay.passes;
            if (percent > percentShown) {
                percentShown = percent;
                progress(static_cast<double>(passesRun) / static_cast<double>(replay.passes));
            }
        }
    }
    // The sound as long as the pictures: a whole number of frames' worth.
    writeSoundUpTo(encoder, timeline,
                   timeline.framesWritten * kExportSoundRate / kExportFramesPerSecond, sound);
    encoder.finish();
    return ExportOutcome::Written;
}
