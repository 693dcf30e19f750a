// The headless game both exports play on, and what they share around it.
#include "video/headless_game.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "app/shell_state.h"
#include "app/startup.h"
#include "platform/offscreen_context.h"
#include "tools/arena-sim/scripted_run.h"

void checkVideoFolder(const ExportRequest& request) {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::path(request.videoPath).parent_path();
    // A bare file name has an empty parent path, so the current folder is tested instead. A failed
    // lookup counts as no folder, since the error_code overload returns false rather than
    // throwing.
    if (!std::filesystem::is_directory(folder.empty() ? "." : folder, error)) {
        throw VideoError("cannot write " + request.videoPath + ": there is no folder " +
                         folder.string());
    }
}

HeadlessGame::HeadlessGame(const ScenarioHeader& header) {
    // Platform, sound and drawing settings all go in before startUp(), so start-up already runs
    // under them.
    setUpScriptedPlatform(header);
    sim::setRenderMode(true);
    sim::serveSoundFilesFromFolder(true);
    sim::setSoundMixing(kExportSoundRate);
    shellState.drawing = true;
    started = startUp();
    if (!started) throw VideoError("the game could not start");
    if (!shellState.renderContext) {
        throw VideoError(std::string("no GL to draw with: ") + platform::offscreenContextError());
    }
    applyScenarioChoices(header);
}

HeadlessGame::~HeadlessGame() {
    if (started) shutDown();
}

void writeSound(VideoEncoder& encoder, std::int64_t frames, std::vector<std::int16_t>& buffer) {
    while (frames > 0) {
        // Two samples make one stereo frame, so `buffer` must hold at least two or the loop never
        // ends. With 8192 samples, 10000 frames go as 4096, 4096 and 1808.
        const auto chunk = static_cast<std::uint32_t>(
            std::min<std::int64_t>(frames, static_cast<std::int64_t>(buffer.size() / 2)));
        sim::mixSound(buffer.data(), chunk);
        // addSound copies the samples into its queue, so the next chunk can overwrite `buffer` at
        // once.
        encoder.addSound(buffer.data(), chunk);
        frames -= chunk;
    }
}

sim::ClientImage videoPicture(const ExportRequest& request) {
    sim::ClientImage picture = sim::readClientImage();
    // addPicture copies width * height * 3 bytes by the request's size, whatever the picture
    // holds, so a smaller one would be read past its end.
    if (picture.width != request.width || picture.height != request.height) {
        throw VideoError("the game drew no picture of the video's size");
    }
    return picture;
}
