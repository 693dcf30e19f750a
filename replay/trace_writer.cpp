// Formatting the trace. Floats are written as the shortest decimal that reads back as the same
// float, so a trace diff shows every change of a single-precision value and nothing else.
#include "replay/trace_writer.h"

#include <charconv>

#include "app/menu.h"
#include "app/shell_state.h"
#include "game/game_state.h"
#include "platform/cursor.h"
#include "platform/window.h"
#include "replay/sound_log.h"

namespace {

// Builds the trace's JSON text from the global game state, the shell, the window and cursor, and
// the sound log. passLine opens one object in a Line and passes that Line to sounds and player,
// which append their fields in turn. A single flag in Line decides where commas go, so calls must
// follow the output's order and each open needs its matching close; nothing checks the nesting.
// State is only read here, and emptying the sound log between passes is left to the caller.
class Line {
   public:
    // Starts a field: the separator, the quoted name and the colon.
    Line& key(const char* name) {
        separate();
        text_ += '"';
        text_ += name;
        text_ += "\": ";
        // Set again after separate() cleared it, so that the value following the colon gets no
        // comma.
        fresh_ = true;
        return *this;
    }
    Line& number(float value) {
        separate();
        // The shortest form of a float stays well below 32 characters, so the result's error code
        // is not consulted. 0.1f comes out as 0.1, not as the longer digits of its double.
        char buffer[32];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        text_.append(buffer, result.ptr);
        return *this;
    }
    // Callers wrap 32-bit values in std::int64_t{...} because a plain int32 converts equally well
    // to float and to int64, which makes the call ambiguous.
    Line& number(std::int64_t value) {
        separate();
        text_ += std::to_string(value);
        return *this;
    }
    Line& boolean(bool value) {
        separate();
        text_ += value ? "true" : "false";
        return *this;
    }
    Line& string(const std::string& value) {
        separate();
        text_ += '"';
        for (char c : value) {
            // The backslash goes in front of the character, which is then added as usual: a"b
            // becomes a\"b.
            if (c == '"' || c == '\\') text_ += '\\';
            text_ += c;
        }
        text_ += '"';
        return *this;
    }
    Line& null() {
        separate();
        text_ += "null";
        return *this;
    }
    Line& open(char bracket) {
        separate();
        text_ += bracket;
        fresh_ = true;
        return *this;
    }
    Line& close(char bracket) {
        text_ += bracket;
        // Needed for empty lists: open left the flag set, and without this the field after "[]"
        // would lack its comma.
        fresh_ = false;
        return *this;
    }
    std::string finish() { return text_ + '\n'; }

   private:
    // Values after the first in a list or object are preceded by ", ".
    void separate() {
        // For open('[').number(1).number(2).close(']') the flag is set by open and cleared by the
        // 1, so only the 2 gets a comma: [1, 2].
        if (!fresh_) text_ += ", ";
        fresh_ = false;
    }
    std::string text_;
    bool fresh_ = true;
};

void point(Line& line, float x, float z) {
    line.open('[').number(x).number(z).close(']');
}

void player(Line& line, const PlayerState& p) {
    line.open('{');
    line.key("x").number(p.cycle.x).key("y").number(p.cycle.y).key("z").number(p.cycle.z);
    line.key("heading").number(p.cycle.heading);
    line.key("direction").number(std::int64_t{p.direction});
    line.key("headIndex").number(std::int64_t{p.trail.headIndex});
    line.key("corners").open('[');
    const std::int32_t head = p.trail.headIndex;
    // A head index outside the arrays would be a fault of the game; print what can be read.
    if (head >= 0 && head < kTrailCapacity) {
        // Writes the start of each segment and then the end of the last, so a head index of 2
        // gives four points: three starts and one end.
        for (std::int32_t i = 0; i <= head; ++i) point(line, p.trail.startX[i], p.trail.startZ[i]);
        point(line, p.trail.endX[head], p.trail.endZ[head]);
    }
    line.close(']');
    line.key("crashed").boolean(p.crashed);
    line.key("score").number(std::int64_t{p.score});
    line.key("hasWon").boolean(p.hasWon);
    line.key("timeSinceCrash").number(p.timeSinceCrash);
    line.key("wallHeight").number(p.wallHeight);
    line.key("explosionTop").number(p.explosionTop);
    line.key("explosionHalfWidth").number(p.explosionHalfWidth);
    line.key("fieldOfView").number(p.fieldOfView);
    line.key("cameraDistance").number(p.cameraDistance);
    line.key("snapCamera").boolean(p.snapCamera);
    line.key("turnLatchLeft").boolean(p.turnLatchLeft);
    line.key("turnLatchRight").boolean(p.turnLatchRight);
    const CameraRig& c = p.camera;
    line.key("camera").open('{');
    line.key("x").number(c.x).key("y").number(c.y).key("z").number(c.z);
    line.key("pitch").number(c.pitch).key("yaw").number(c.yaw).key("roll").number(c.roll);
    line.close('}');
    line.key("viewMatrix").open('[');
    for (float value : p.viewMatrix) line.number(value);
    line.close(']');
    line.close('}');
}

void sounds(Line& line) {
    line.key("soundSlots").open('[');
    for (std::int32_t slot : gameState.soundSlots) line.number(std::int64_t{slot});
    line.close(']');
    line.key("volumes").open('[');
    // Runs over the same slots as the list above so that both line up by position; null holds the
    // place of a slot that is empty or has had no volume set.
    for (std::int32_t slot : gameState.soundSlots) {
        std::int32_t percent = 0;
        if (slot != kNoSound && lastVolume(slot, percent)) {
            line.number(std::int64_t{percent});
        } else {
            line.null();
        }
    }
    line.close(']');
    line.key("sounds").open('[');
    // Entries differ in length: a play has three items with its flags last, a stop has two.
    for (const SoundCall& call : passCalls()) {
        line.open('[').string(call.play ? "play" : "stop").number(std::int64_t{call.slot});
        if (call.play) line.number(std::int64_t{call.flags});
        line.close(']');
    }
    line.close(']');
}

}  // namespace

// Reads everything live, so it belongs after the pass has run and before clearPassCalls, or the
// pass's sounds are missing.
std::string passLine(std::int64_t pass, bool rendered) {
    const GameState& g = gameState;
    Line line;
    line.open('{');
    line.key("pass").number(pass);
    line.key("rendered").boolean(rendered);
    line.key("title").string(platform::windowTitle());
    line.key("paused").boolean(g.paused);
    line.key("newRoundRequested").boolean(g.newRoundRequested);
    line.key("roundOpen").boolean(g.roundOpen);
    line.key("winnerVisible").boolean(g.winnerVisible);
    line.key("winnerBlinkTimer").number(g.winnerBlinkTimer);
    line.key("jinglePending").boolean(g.jinglePending);
    line.key("secondCycleStepPending").boolean(g.secondCycleStepPending);
    line.key("frameDelta").number(g.frameDelta);
    line.key("lastFrameCounter").number(g.lastFrameCounter);
    line.key("pointsToWin").number(std::int64_t{g.pointsToWin});
    line.key("darkness").boolean(g.darkness);
    line.key("viewportWidth").number(std::int64_t{g.viewportWidth});
    line.key("viewportHalfHeight").number(std::int64_t{g.viewportHalfHeight});
    line.key("cursorReleased").number(std::int64_t{shellState.cursorReleased});
    line.key("cursorCount").number(std::int64_t{platform::cursorDisplayCount()});
    line.key("cursorClipped").boolean(platform::cursorConfined());
    line.key("menuChecks").open('{');
    for (std::int32_t id : kCheckableCommands) {
        // JSON keys must be texts, hence the conversion. The temporary string lasts until the end
        // of the statement, and key has copied it by then.
        line.key(std::to_string(id).c_str()).boolean(menuItemChecked(id));
    }
    line.close('}');
    sounds(line);
    line.key("players").open('[');
    player(line, g.players[0]);
    player(line, g.players[1]);
    line.close(']');
    line.close('}');
    return line.finish();
}

std::string exitLine(std::int32_t code) {
    return "{\"exit\": " + std::to_string(code) + "}\n";
}

std::string endLine() {
    return "{\"end\": true}\n";
}
