// arena-sim: runs the game's own start-up, main loop, window procedure and frame on the scripted
// platform (fake counter, scripted messages and input, model sound device, no drawing unless
// --render), driven by a JSON Lines scenario on stdin, and writes the game state after every
// pass to stdout.
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "app/drivers.h"
#include "app/main_loop.h"
#include "app/run_seek.h"
#include "app/shell_state.h"
#include "app/startup.h"
#include "command_line.h"
#include "devices/sound_device.h"
#include "pass_images.h"
#include "platform/messages.h"
#include "platform/offscreen_context.h"
#include "platform/sim/sim_platform.h"
#include "platform/standard_streams.h"
#include "replay/scenario_reader.h"
#include "replay/sound_log.h"
#include "replay/trace_writer.h"
#include "scripted_run.h"

namespace {

constexpr int kExitInvalidScenario = 2;
constexpr int kExitCannotGoOn = 1;   // no drawing where --render asks for it, or no output
constexpr int kExitSeekDiffers = 4;  // --seeks: a pass played again after a seek differed

// Passes after each sought one that the seek check plays on and compares too: a state restored
// wrong may show only a while later (a computer player's next plan, a sound that ends).
constexpr std::int64_t kPassesCheckedAfterSeek = 300;

// The seek check's positions are drawn from this seed, the same every run.
constexpr std::uint64_t kSeekSeed = 29;

// --render could not get its GL context or surface; what() says so.
struct RenderError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The trace could not be written (a full disk, a closed pipe); what() says why.
struct OutputError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void outputFailed() {
    throw OutputError(std::string("cannot write the trace: ") + std::strerror(errno));
}

void write(const std::string& line) {
    if (std::fwrite(line.data(), 1, line.size(), stdout) != line.size()) outputFailed();
}

// Hands everything written so far on; throws OutputError when it cannot be.
void flushOutput() {
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) outputFailed();
}

// The offscreen library's reason, for a message of arena-sim's own.
std::string offscreenReason() {
    return std::string("--render: ") + platform::offscreenContextError();
}

// A size message resizes the model window (and its real surface when rendering) as it is posted.
// Throws RenderError when the surface cannot be made that large.
void post(const platform::Message& message) {
    if (message.kind == platform::MessageKind::Size) {
        if (!sim::resizeClient(message.width, message.height)) throw RenderError(offscreenReason());
    } else {
        platform::postMessage(message);
    }
}

class Run {
   public:
    explicit Run(const RunOptions& options) : options_(options) {}

    // Reads the scenario and runs it to its end or the game's quit. The exit status.
    int operator()(std::FILE* in) {
        try {
            return run(in);
        } catch (const RenderError& error) {
            return cannotGoOn(error.what());
        } catch (const ImageError& error) {
            return cannotGoOn(error.what());
        } catch (const OutputError& error) {
            return cannotGoOn(error.what());
        }
    }

   private:
    int run(std::FILE* in) {
        std::string text;
        std::int64_t lineNumber = 0;
        bool firstLine = true;
        for (;;) {
            try {
                if (!nextTextLine(in, lineNumber, text)) break;
                if (firstLine && looksLikeHeader(text)) {
                    firstLine = false;
                    header_ = readHeader(text);
                    if (!driverNamesKnown(header_.seats)) throw ScenarioError(kSeatNamesRule);
                    continue;
                }
                firstLine = false;
                // A recording's closing line: checked, and nothing to run.
                if (looksLikeSummary(text)) {
                    readSummary(text);
                    continue;
                }
                PassLine pass = readPassLine(text, header_.counterFrequency, ticksLeft());
                counterAdvance_ += pass.ticks * pass.repeat;
                if (!started_ && !start()) return finish(exitLine(0));
                if (options_.seeks > 0) lines_.push_back(pass);
                if (runLine(pass)) return finish(exitLine(exitCode_));
            } catch (const ScenarioError& error) {
                flushOutput();
                std::fprintf(stderr, "arena-sim: line %lld: %s\n",
                             static_cast<long long>(lineNumber), error.what());
                return kExitInvalidScenario;
            }
        }
        if (!started_ && !start()) return finish(exitLine(0));
        const bool seeksLand = options_.seeks == 0 || checkSeeks();
        const int status = finish(endLine());
        return seeksLand ? status : kExitSeekDiffers;
    }

    // How far the fake counter can still advance: it must not pass the largest 64-bit value.
    std::int64_t ticksLeft() const {
        return std::numeric_limits<std::int64_t>::max() - header_.counterStart - counterAdvance_;
    }

    // Starts the game. False when its window cannot be made; throws RenderError when --render
    // gets no GL context (the game would then run without frames).
    bool start() {
        if (options_.drawing) makeImageFolder(options_.renderDir);
        started_ = true;
        sim::setRenderMode(options_.drawing);
        setUpScriptedPlatform(header_);
        shellState.drawing = options_.drawing;
        startSoundLog();
        if (!startUp()) return false;
        if (options_.drawing && !shellState.renderContext) throw RenderError(offscreenReason());
        applyScenarioChoices(header_);
        return true;
    }

    // Pass `index` of `pass`'s passes, its input already delivered: the outcome and its trace
    // line in `traced`.
    PassOutcome runPass(const PassLine& pass, std::int64_t index, std::string& traced) {
        advanceScriptedClock(pass);
        if (index == 0) {
            for (const platform::Message& message : pass.messages) post(message);
        }
        clearPassCalls();
        const PassOutcome outcome = mainLoopPass();
        if (!outcome.quit) traced = passLine(passNumber_, outcome.rendered);
        return outcome;
    }

    // Runs the passes of one line. True when the game quit.
    bool runLine(const PassLine& pass) {
        deliverPassInput(pass);
        for (std::int64_t i = 0; i < pass.repeat; ++i) {
            if (options_.seeks > 0 && keepRunSnapshot(snapshots_, passNumber_)) {
                keptPlaces_.push_back({static_cast<std::int64_t>(lines_.size()) - 1, i});
            }
            std::string traced;
            const PassOutcome outcome = runPass(pass, i, traced);
            if (outcome.quit) {
                exitCode_ = outcome.exitCode;
                return true;
            }
            if (options_.seeks > 0) traces_.push_back(traced);
            write(traced);
            if (options_.drawing && outcome.rendered && imageWanted(options_, passNumber_)) {
                writePassImage(options_.renderDir, passNumber_);
            }
            ++passNumber_;
        }
        // A program at the other end of a pipe reads what this line did before it writes the
        // next one.
        std::fflush(stdout);
        return false;
    }

    // Ends a run that cannot go on (no drawing, no output): the trace so far, then the game's
    // shutdown, no closing line.
    int cannotGoOn(const char* why) {
        std::fflush(stdout);
        shutDownGame();
        std::fprintf(stderr, "arena-sim: %s\n", why);
        return kExitCannotGoOn;
    }

    // Shuts the game down (its sound calls unlisted) and writes the closing line.
    int finish(const std::string& closing) {
        shutDownGame();
        write(closing);
        flushOutput();
        return 0;
    }

    // The game's shutdown, once, with its sound calls unlisted.
    void shutDownGame() {
        stopSoundLog();
        if (started_) shutDown();
        started_ = false;
    }

    // The seek check: seeks to random passes of the run just played, as the watched replay's
    // timeline seeks (the nearest kept snapshot restored, the passes from it played again),
    // each pass played again compared with its line of the trace, up to
    // kPassesCheckedAfterSeek passes after the one sought. Each seek's time on stderr. False
    // when a pass differed.
    bool checkSeeks() {
        if (traces_.empty()) return true;
        std::mt19937_64 chance(kSeekSeed);
        const std::int64_t total = static_cast<std::int64_t>(traces_.size());
        bool same = true;
        for (std::int64_t seek = 0; seek < options_.seeks && same; ++seek) {
            const std::int64_t target = static_cast<std::int64_t>(chance() % total);
            const auto began = std::chrono::steady_clock::now();
            const KeptRunSnapshot* kept = nearestRunSnapshot(snapshots_, target);
            const std::size_t place = static_cast<std::size_t>(kept - snapshots_.kept.data());
            restoreRunSnapshot(kept->snapshot);
            passNumber_ = kept->pass;
            double landedMs = 0.0;
            const std::int64_t end = std::min(total, target + kPassesCheckedAfterSeek);
            std::int64_t index = keptPlaces_[place].repeat;
            for (std::size_t line = keptPlaces_[place].line; same && passNumber_ < end; ++line) {
                deliverPassInput(lines_[line]);
                for (; same && index < lines_[line].repeat && passNumber_ < end; ++index) {
                    if (passNumber_ == target) landedMs = millisecondsSince(began);
                    std::string traced;
                    runPass(lines_[line], index, traced);
                    same = traced == traces_[static_cast<std::size_t>(passNumber_)];
                    if (!same) {
                        std::fprintf(
                            stderr,
                            "arena-sim: seek to pass %lld: pass %lld differs\n"
                            "  played: %s  again:  %s",
                            static_cast<long long>(target), static_cast<long long>(passNumber_),
                            traces_[static_cast<std::size_t>(passNumber_)].c_str(), traced.c_str());
                    }
                    ++passNumber_;
                }
                index = 0;
            }
            if (same) {
                std::fprintf(stderr, "arena-sim: seek to pass %lld from %lld: %.3f ms\n",
                             static_cast<long long>(target), static_cast<long long>(kept->pass),
                             landedMs);
            }
        }
        return same;
    }

    static double millisecondsSince(std::chrono::steady_clock::time_point began) {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began)
            .count();
    }

    // Where a kept snapshot's pass is in the scenario: its line and the pass of the line.
    struct Place {
        std::int64_t line;
        std::int64_t repeat;
    };

    RunOptions options_;
    ScenarioHeader header_;
    RunSnapshots snapshots_;           // --seeks: kept as the run goes
    std::vector<Place> keptPlaces_;    // each kept snapshot's place
    std::vector<PassLine> lines_;      // --seeks: every line read
    std::vector<std::string> traces_;  // --seeks: every pass's trace line
    bool started_ = false;
    std::int64_t counterAdvance_ = 0;  // ticks of every line read so far, all its passes
    std::int64_t passNumber_ = 0;
    std::int32_t exitCode_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    RunOptions options;
    try {
        options = readCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const CommandLineError& error) {
        std::fprintf(stderr, "arena-sim: %s\n%s", error.what(), usageText());
        return kExitInvalidScenario;
    }
    if (options.help) {
        std::fputs(helpText(), stdout);
        return 0;
    }
    // A reader that went away shows as a write error (exit 1 and a line), not a silent death;
    // the trace's bytes are the same on every system.
    platform::useByteStandardStreams();
    static char outputBuffer[1 << 16];
    std::setvbuf(stdout, outputBuffer, _IOFBF, sizeof outputBuffer);
    return Run(options)(stdin);
}
