// Random arena-sim scenarios: a run of episodes (cruising with looks and zooms, turns, menu
// commands, pauses, resizes, rapid-turn storms), each written as one or a few lines with
// `repeat` so that hours of game time stay a small file.
#include "scenario_generator.h"

#include <algorithm>
#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "app/menu.h"
#include "devices/input_snapshots.h"
#include "platform/messages.h"

namespace scenario {

std::uint64_t SplitMix64::next() {
    state_ += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::int64_t SplitMix64::between(std::int64_t lo, std::int64_t hi) {
    if (hi <= lo) return lo;
    const std::uint64_t span = static_cast<std::uint64_t>(hi - lo) + 1;
    return lo + static_cast<std::int64_t>(next() % span);
}

bool SplitMix64::chance(double probability) {
    return static_cast<double>(next() >> 11) * 0x1.0p-53 < probability;
}

namespace {

// A few of the help, caption and credits lines of the menu: commands that do nothing.
constexpr int kInertCommands[] = {40016, 40037, 40038, 40042, 40046, 40062};

// Every command a player may choose during play: camera modes, snap cameras, points to win and
// darkness (the checkable ones), New Game, and the inert lines.
constexpr auto kPlayCommands = [] {
    std::array<int, std::size(kCheckableCommands) + 1 + std::size(kInertCommands)> all{};
    std::size_t n = 0;
    for (int id : kCheckableCommands) all[n++] = id;
    all[n++] = kCommandNewGame;
    for (int id : kInertCommands) all[n++] = id;
    return all;
}();

constexpr std::int64_t kJoystickRange = 256;       // setupJoystick's axis range
constexpr std::int64_t kInt32Max = 2147483647;     // the widest motion a poll can report
constexpr double kFirstStormLatestSeconds = 40.0;  // the first storm fills a trail before 1 min
constexpr int kStormTurnsToFill = 1050;            // more turns than a trail holds

// One scenario line: what the passes it stands for deliver.
struct Line {
    std::int64_t ticks = -1;  // -1: the default frame of counterFrequency / 60
    std::vector<std::string> messages;
    std::int64_t mouseDx = 0, mouseDy = 0, mouseDz = 0;
    bool mouseLeft = false, mouseRight = false;
    bool joystick = false;  // write the joystick field
    std::int64_t stickX = 0, stickY = 0;
    bool stickLeft = false, stickRight = false, stickZoom = false;
    std::vector<int> keys;
    std::int64_t repeat = 1;
};

std::string keyMessage(int code) {
    return "{\"key\": " + std::to_string(code) + "}";
}

std::string commandMessage(int id) {
    return "{\"command\": " + std::to_string(id) + "}";
}

std::string sizeMessage(std::int64_t width, std::int64_t height) {
    return "{\"size\": [" + std::to_string(width) + ", " + std::to_string(height) + "]}";
}

const char* byte(bool down) {
    return down ? "128" : "0";
}

class Writer {
   public:
    Writer(const ScenarioOptions& options, std::ostream& out)
        : rng_(options.seed), out_(out), gameSeconds_(options.gameSeconds) {}

    ScenarioSummary run() {
        writeHeader();
        // The game starts paused; the first Esc starts play.
        Line start;
        start.messages.push_back(keyMessage(platform::kKeyEscape));
        paused_ = false;
        start.repeat = 10;
        emit(start);
        const double firstStorm = static_cast<double>(rng_.between(5, kFirstStormLatestSeconds));
        double nextStorm = firstStorm;
        while (seconds() < gameSeconds_) {
            if (seconds() >= nextStorm) {
                storm(summary_.turnStorms == 0 ? kStormTurnsToFill
                                               : static_cast<int>(rng_.between(200, 1100)));
                nextStorm = seconds() + static_cast<double>(rng_.between(120, 360));
                continue;
            }
            const std::int64_t pick = rng_.between(0, 99);
            if (pick < 40) {
                cruise();
            } else if (pick < 75) {
                turn();
            } else if (pick < 93) {
                messages();
            } else {
                pauseSpell();
            }
        }
        quit();
        return summary_;
    }

   private:
    double seconds() const {
        return static_cast<double>(summary_.ticks) / static_cast<double>(summary_.counterFrequency);
    }

    std::int64_t defaultTicks() const { return summary_.counterFrequency / 60; }

    void writeHeader() {
        static constexpr std::array<std::int64_t, 4> kFrequencies = {1000000, 1000, 3579545,
                                                                     1000000000};
        summary_.counterFrequency = kFrequencies[rng_.between(0, kFrequencies.size() - 1)];
        summary_.counterStart = rng_.chance(0.5) ? 0 : rng_.between(0, std::int64_t{1} << 40);
        summary_.joystick = rng_.chance(0.5);
        static constexpr std::array<const char*, 9> kSoundIds = {
            "kTurnPlayerOne",   "kCrashPlayerOne",  "kBouncePlayerOne",
            "kEnginePlayerOne", "kTurnPlayerTwo",   "kCrashPlayerTwo",
            "kBouncePlayerTwo", "kEnginePlayerTwo", "kWinner"};
        std::string failSounds;
        if (rng_.chance(0.2)) {
            for (const char* id : kSoundIds) {
                if (!rng_.chance(0.3)) continue;
                failSounds += (failSounds.empty() ? "\"" : ", \"") + std::string(id) + "\"";
            }
        }
        std::ostringstream line;
        line << "{\"header\": {\"counterFrequency\": " << summary_.counterFrequency
             << ", \"counterStart\": " << summary_.counterStart << ", \"clientSize\": ["
             << rng_.between(0, 1920) << ", " << rng_.between(0, 1200) << "]"
             << ", \"devices\": {\"keyboard\": true, \"mouse\": true, \"joystick\": "
             << (summary_.joystick ? "true" : "false") << "}"
             << ", \"soundDevice\": " << (rng_.chance(0.9) ? "true" : "false")
             << ", \"failSounds\": [" << failSounds << "]}}";
        out_ << line.str() << '\n';
        ++summary_.lines;
    }

    // Frame times from a fast machine's 1/240 s to a 100 ms hitch, now and then zero (a frame
    // inside one counter tick). A cycle covers 30 units in the longest of them, less than the
    // 40-unit look-ahead, so it cannot pass the boundary between two tests.
    std::int64_t frameTicks() {
        const std::int64_t f = summary_.counterFrequency;
        const std::int64_t pick = rng_.between(0, 99);
        if (pick < 65) return -1;
        if (pick < 75) return f / 144;
        if (pick < 80) return f / 240;
        if (pick < 88) return f / 30;
        if (pick < 93) return f / 20;
        if (pick < 96) return f / 10;
        if (pick < 98) return 0;
        return rng_.between(1, f / 10);
    }

    // Looks and zooms held for a line: mouse motion, stick deflection, WASD, the zoom controls.
    void addLooks(Line& line) {
        if (rng_.chance(0.6)) {
            const bool extreme = rng_.chance(0.01);
            const std::int64_t reach = extreme ? kInt32Max : 40;
            line.mouseDx = rng_.between(-reach, reach);
            line.mouseDy = rng_.between(-reach, reach);
        }
        if (rng_.chance(0.1)) line.mouseDz = rng_.between(-360, 360);
        if (summary_.joystick && rng_.chance(0.6)) {
            line.stickX = rng_.between(-kJoystickRange, kJoystickRange);
            line.stickY = rng_.between(-kJoystickRange, kJoystickRange);
        }
        if (summary_.joystick && rng_.chance(0.15)) line.stickZoom = true;
        for (int key : {kKeyW, kKeyS, kKeyA, kKeyD}) {
            if (rng_.chance(0.12)) line.keys.push_back(key);
        }
        if (rng_.chance(0.15)) line.keys.push_back(kKeyPadPlus);
        if (rng_.chance(0.15)) line.keys.push_back(kKeySpace);
    }

    void cruise() {
        Line line;
        line.ticks = frameTicks();
        addLooks(line);
        // Zero-tick frames come in short runs only: a long one would stop game time.
        line.repeat = line.ticks == 0 ? rng_.between(1, 20) : rng_.between(10, 600);
        if (line.mouseDx > 1000 || line.mouseDx < -1000) line.repeat = rng_.between(1, 5);
        emit(line);
    }

    // Sets the turn controls of one press: 0 none, 1 left, 2 right, 3 both at once.
    void press(Line& line, int playerOne, int playerTwo) {
        line.mouseLeft = playerOne & 1;
        line.mouseRight = playerOne & 2;
        const bool useStick = summary_.joystick && rng_.chance(0.7);
        if (useStick) {
            line.stickLeft = playerTwo & 1;
            line.stickRight = playerTwo & 2;
        } else {
            if (playerTwo & 1) line.keys.push_back(kKeyComma);
            if (playerTwo & 2) line.keys.push_back(kKeyPeriod);
        }
    }

    // A press held for a few frames (it turns once), then a release so the latch re-arms.
    void turn() {
        int playerOne = static_cast<int>(rng_.between(0, 3));
        const int playerTwo = static_cast<int>(rng_.between(0, 3));
        if (playerOne == 0 && playerTwo == 0) playerOne = 1;
        if (playerOne == 3 && rng_.chance(0.8)) playerOne = 2;
        Line down;
        down.ticks = frameTicks();
        addLooks(down);
        press(down, playerOne, playerTwo);
        down.repeat = rng_.between(1, 4);
        if (down.mouseDx > 1000 || down.mouseDx < -1000) down.mouseDx = down.mouseDy = 0;
        emit(down);
        Line up;
        up.ticks = frameTicks();
        up.repeat = rng_.between(1, 30);
        emit(up);
    }

    std::string randomMessage() {
        const std::int64_t pick = rng_.between(0, 99);
        if (pick < 50)
            return commandMessage(kPlayCommands[rng_.between(0, kPlayCommands.size() - 1)]);
        if (pick < 65) {
            paused_ = !paused_;
            return keyMessage(platform::kKeyEscape);
        }
        if (pick < 90) {
            // Heights of 0 and odd heights, and now and then the largest size a message holds.
            const std::int64_t width = rng_.chance(0.05) ? 65535 : rng_.between(0, 2560);
            std::int64_t height = rng_.between(0, 1600);
            const std::int64_t shape = rng_.between(0, 3);
            if (shape == 0) height = 0;
            if (shape == 1) height |= 1;
            if (rng_.chance(0.05)) height = 65535;
            return sizeMessage(width, height);
        }
        std::int64_t code = rng_.between(0, 255);
        if (code == platform::kKeyEscape || code == platform::kKeyF1) code = 65;
        return keyMessage(static_cast<int>(code));
    }

    // One message, or a burst worked off one per pass.
    void messages() {
        Line line;
        const std::int64_t count = rng_.chance(0.8) ? 1 : rng_.between(2, 6);
        for (std::int64_t i = 0; i < count; ++i) line.messages.push_back(randomMessage());
        line.ticks = frameTicks();
        addLooks(line);
        line.repeat = rng_.between(count, count + 60);
        emit(line);
    }

    // Esc, a while of frames with input the paused game ignores, Esc again.
    void pauseSpell() {
        Line in;
        in.messages.push_back(keyMessage(platform::kKeyEscape));
        paused_ = !paused_;
        in.ticks = frameTicks();
        addLooks(in);
        in.repeat = rng_.between(30, 600);
        emit(in);
        Line out;
        out.messages.push_back(keyMessage(platform::kKeyEscape));
        paused_ = !paused_;
        out.repeat = rng_.between(1, 60);
        emit(out);
    }

    // A fresh round, then both players turning left and right alternately on 0.1 ms frames: a
    // staircase of segments a few hundredths of a unit long that fills a trail without running
    // into anything.
    void storm(int turns) {
        Line reset;
        if (paused_) {
            reset.messages.push_back(keyMessage(platform::kKeyEscape));
            paused_ = false;
        }
        reset.messages.push_back(commandMessage(kCommandNewGame));
        reset.repeat = static_cast<std::int64_t>(reset.messages.size()) + 3;
        emit(reset);
        const std::int64_t stormTicks =
            std::max<std::int64_t>(1, summary_.counterFrequency / 10000);
        for (int i = 0; i < turns; ++i) {
            const int side = i % 2 == 0 ? 1 : 2;
            Line down;
            down.ticks = stormTicks;
            press(down, side, side);
            emit(down);
            Line up;
            up.ticks = stormTicks;
            emit(up);
        }
        ++summary_.turnStorms;
    }

    void quit() {
        Line last;
        const std::int64_t pick = rng_.between(0, 2);
        if (pick == 0) last.messages.push_back(keyMessage(platform::kKeyF1));
        if (pick == 1) last.messages.push_back(commandMessage(kCommandExit));
        if (pick == 2) last.messages.push_back("{\"close\": true}");
        // The quit handles its message, then the Destroy it posts, then the Quit.
        last.repeat = pendingMessages_ + 1 + 4;
        emit(last);
    }

    void emit(const Line& line) {
        std::ostringstream text;
        text << '{';
        const char* separator = "";
        auto field = [&](const char* name) -> std::ostringstream& {
            text << separator << '"' << name << "\": ";
            separator = ", ";
            return text;
        };
        if (line.ticks >= 0) field("ticks") << line.ticks;
        if (line.messages.size() == 1) field("message") << line.messages[0];
        if (line.messages.size() > 1) {
            field("messages") << '[';
            for (std::size_t i = 0; i < line.messages.size(); ++i) {
                text << (i ? ", " : "") << line.messages[i];
            }
            text << ']';
        }
        if (line.mouseDx || line.mouseDy || line.mouseDz || line.mouseLeft || line.mouseRight) {
            field("mouse") << "{\"dx\": " << line.mouseDx << ", \"dy\": " << line.mouseDy
                           << ", \"dz\": " << line.mouseDz << ", \"buttons\": ["
                           << byte(line.mouseLeft) << ", " << byte(line.mouseRight) << ", 0, 0]}";
        }
        if (summary_.joystick &&
            (line.stickX || line.stickY || line.stickLeft || line.stickRight || line.stickZoom)) {
            field("joystick") << "{\"x\": " << line.stickX << ", \"y\": " << line.stickY
                              << ", \"buttons\": [" << byte(line.stickLeft) << ", "
                              << byte(line.stickRight) << ", 0, " << byte(line.stickZoom) << "]}";
        }
        if (!line.keys.empty()) {
            field("keys") << '[';
            for (std::size_t i = 0; i < line.keys.size(); ++i) {
                text << (i ? ", " : "") << line.keys[i];
            }
            text << ']';
        }
        if (line.repeat > 1) field("repeat") << line.repeat;
        text << '}';
        out_ << text.str() << '\n';

        const std::int64_t ticks = line.ticks >= 0 ? line.ticks : defaultTicks();
        summary_.ticks += ticks * line.repeat;
        summary_.passes += line.repeat;
        summary_.lastLineRepeat = line.repeat;
        ++summary_.lines;
        pendingMessages_ += static_cast<std::int64_t>(line.messages.size());
        pendingMessages_ -= std::min(pendingMessages_, line.repeat);
    }

    SplitMix64 rng_;
    std::ostream& out_;
    double gameSeconds_;
    ScenarioSummary summary_;
    bool paused_ = true;                // whether the game is paused once the queue is worked off
    std::int64_t pendingMessages_ = 0;  // messages queued and not yet handled
};

}  // namespace

ScenarioSummary writeScenario(const ScenarioOptions& options, std::ostream& out) {
    return Writer(options, out).run();
}

}  // namespace scenario
