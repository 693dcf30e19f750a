// arena-sim: runs the game's own start-up, main loop, window procedure and frame on the scripted
// platform (fake counter, scripted messages and input, model sound device, no drawing), driven
// by a JSON Lines scenario on stdin, and writes the game state after every pass to stdout.
#include <cstdio>
#include <iostream>
#include <string>

#include "app/main_loop.h"
#include "app/shell_state.h"
#include "app/startup.h"
#include "devices/sound_device.h"
#include "platform/messages.h"
#include "platform/sim/sim_platform.h"
#include "scenario_reader.h"
#include "sound_log.h"
#include "trace_writer.h"

namespace {

constexpr int kExitInvalidScenario = 2;

// How a run is made; only the scripted, undrawn run exists so far.
struct RunOptions {
    bool drawing = false;  // frames draw (needs a real rendering context)
};

void write(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
}

// Sets the scripted platform up as the header says, before the game starts.
void setUpPlatform(const ScenarioHeader& header) {
    sim::setCounter(header.counterStart, header.counterFrequency);
    sim::resetSoundDevice(header.soundDevice);
    for (const auto& [file, seconds] : header.soundSeconds) sim::setSoundSeconds(file, seconds);
    sim::resetInput(true, header.keyboard, header.mouse, header.joystick);
    sim::resetWindow(header.clientWidth, header.clientHeight);
    sim::resetCursor();
    sim::resetDataFiles();
    // A failing row fails the open of its file that start-up makes for that row: rows load in
    // order, so it is the file's n-th open where n counts the rows up to it naming that file.
    for (std::int32_t row : header.failSounds) {
        std::int32_t occurrence = 0;
        for (std::int32_t r = 0; r <= row; ++r) {
            if (std::string(kSoundLoads[r].fileName) == kSoundLoads[row].fileName) ++occurrence;
        }
        sim::failDataFileOpen(kSoundLoads[row].fileName, occurrence);
    }
}

void deliverInput(const PassLine& pass) {
    sim::setKeyboard(pass.keys);
    sim::setMouse(pass.mouse);
    sim::setJoystick(pass.joystick);
}

class Run {
   public:
    explicit Run(const RunOptions& options) : options_(options) {}

    // Reads the scenario and runs it to its end or the game's quit. The exit status.
    int operator()(std::istream& in) {
        std::string text;
        std::int64_t lineNumber = 0;
        bool firstLine = true;
        while (std::getline(in, text)) {
            ++lineNumber;
            if (isBlankLine(text)) continue;
            try {
                if (firstLine && looksLikeHeader(text)) {
                    firstLine = false;
                    header_ = readHeader(text);
                    continue;
                }
                firstLine = false;
                const PassLine pass = readPassLine(text, header_.counterFrequency);
                if (!started_ && !start()) return finish(exitLine(0));
                if (runLine(pass)) return finish(exitLine(exitCode_));
            } catch (const ScenarioError& error) {
                std::fflush(stdout);
                std::fprintf(stderr, "arena-sim: line %lld: %s\n",
                             static_cast<long long>(lineNumber), error.what());
                return kExitInvalidScenario;
            }
        }
        if (!started_ && !start()) return finish(exitLine(0));
        return finish(endLine());
    }

   private:
    bool start() {
        started_ = true;
        setUpPlatform(header_);
        shellState.drawing = options_.drawing;
        startSoundLog();
        return startUp();
    }

    // Runs the passes of one line. True when the game quit.
    bool runLine(const PassLine& pass) {
        deliverInput(pass);
        for (std::int64_t i = 0; i < pass.repeat; ++i) {
            sim::advanceCounter(pass.ticks);
            sim::advanceSounds(pass.ticks);
            if (i == 0) {
                for (const platform::Message& message : pass.messages) {
                    platform::postMessage(message);
                }
            }
            clearPassCalls();
            const PassOutcome outcome = mainLoopPass();
            if (outcome.quit) {
                exitCode_ = outcome.exitCode;
                return true;
            }
            write(passLine(passNumber_++, outcome.rendered));
        }
        return false;
    }

    // Shuts the game down (its sound calls unlisted) and writes the closing line.
    int finish(const std::string& closing) {
        stopSoundLog();
        if (started_) shutDown();
        write(closing);
        std::fflush(stdout);
        return 0;
    }

    RunOptions options_;
    ScenarioHeader header_;
    bool started_ = false;
    std::int64_t passNumber_ = 0;
    std::int32_t exitCode_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) {
        std::fprintf(stderr, "usage: %s < scenario.jsonl > trace.jsonl\n", argv[0]);
        return kExitInvalidScenario;
    }
    std::ios::sync_with_stdio(false);
    static char outputBuffer[1 << 16];
    std::setvbuf(stdout, outputBuffer, _IOFBF, sizeof outputBuffer);
    return Run(RunOptions{})(std::cin);
}
