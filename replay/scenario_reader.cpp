// The scenario's lines, checked strictly: every field known, of its type and within its range.
#include "replay/scenario_reader.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>

#include "devices/json_checks.h"
#include "devices/sound_slots.h"
#include "platform/replay_recorder.h"

namespace {

using nlohmann::json;

// Turns the text of scenario and replay lines into plain structs and refuses with a ScenarioError
// what does not fit the format. nextTextLine hands out one line at a time, and looksLikeHeader and
// looksLikeSummary tell which reader suits it. readHeader, readSummary and readPassLine then work
// alike: parseObject parses the line, refuseUnknownFields rejects misspelt names, and small typed
// helpers read each field that is present, leaving defaults for the rest. Nothing is remembered
// between lines, so the caller carries the line number, the counter frequency and the ticks that
// remain.
constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kUint32Max = std::numeric_limits<std::uint32_t>::max();
constexpr std::int64_t kLargestCode = 255;  // key codes, virtual-key codes, button bytes
constexpr std::int64_t kLargestId = 65535;  // command identifiers and client sizes
constexpr std::size_t kMouseButtons = 4;
constexpr std::size_t kJoystickButtons = 32;
constexpr std::uint8_t kKeyDown = 0x80;
constexpr std::int64_t kPassesPerSecond = 60;  // the default ticks: one 60th of a second

// The SoundId names a failSounds entry may use, in load-table order.
const char* const kSoundIdNames[kSoundRoleCount] = {
    "kTurnPlayerOne",  "kCrashPlayerOne",  "kBouncePlayerOne", "kEnginePlayerOne", "kTurnPlayerTwo",
    "kCrashPlayerTwo", "kBouncePlayerTwo", "kEnginePlayerTwo", "kWinner",
};

// Being noreturn, it can end a function that returns a value, as in soundIdByName and seedValue,
// with no dummy return after it.
[[noreturn]] void fail(const std::string& what) {
    throw ScenarioError(what);
}

// The JSON library's message without its "[json.exception...] " tag and without the line
// number it counts itself (always 1 here: the scenario's line number is given instead).
std::string parserMessage(const json::exception& error) {
    std::string text = jsonLibraryMessage(error);
    const std::string ownLine = "parse error at line 1, ";
    if (text.compare(0, ownLine.size(), ownLine) == 0) text.erase(0, ownLine.size());
    return text;
}

json parseObject(const std::string& line) {
    // The JSON reader ends its input at a NUL: what follows would be dropped unseen.
    if (line.find('\0') != std::string::npos) fail("a line must not hold a NUL byte");
    json value;
    try {
        // The check object goes in as the parser's callback, so it sees the document while it is
        // being read. The handlers below turn its own error and the library's two into
        // ScenarioError, the one type the readers promise to throw.
        value = json::parse(line, StrictJsonCheck<json>());
    } catch (const JsonShapeError& error) {
        fail(error.what());
    } catch (const json::parse_error& error) {
        fail("not valid JSON (" + parserMessage(error) + ")");
    } catch (const json::out_of_range& error) {
        // A literal such as 1e999 is well-formed JSON but fits no double; the library reports it
        // as out_of_range and not as parse_error, so it needs its own handler.
        fail("a number is out of range (" + parserMessage(error) + ")");
    }
    // A bare number or list is valid JSON too. Past this test the callers can look up fields by
    // name.
    if (!value.is_object()) fail("a line must be a JSON object");
    return value;
}

// Without this a slip such as "tick" for "ticks" would go unnoticed and the default would apply.
// `where` is glued on right after the closing quote, so it starts with a space or is empty.
void refuseUnknownFields(const json& object, const std::vector<std::string>& known,
                         const std::string& where) {
    for (const auto& [key, value] : object.items()) {
        bool isKnown = false;
        for (const std::string& name : known) isKnown = isKnown || key == name;
        if (!isKnown) fail("unknown field \"" + key + "\"" + where);
    }
}

[[noreturn]] void outOfRange(const std::string& name, std::int64_t least, std::int64_t most) {
    fail("\"" + name + "\" is out of range (" + std::to_string(least) + ".." +
         std::to_string(most) + ")");
}

// Whether a number the JSON library could only hold as a double is a whole number beyond 64
// bits (it reads integers too long for 64 bits so): out of range, not "not an integer".
bool isWholeBeyondInt64(const json& value) {
    // Only doubles matter here: integers that fit 64 bits are held as integers and never need this
    // test.
    if (!value.is_number_float()) return false;
    const double v = value.get<double>();
    constexpr double kTwoTo63 = 9223372036854775808.0;
    // The bounds differ on purpose: 2^63 is one more than the largest int64, but -2^63 is still a
    // valid one. So 1e19 gives true, whereas 1e3 and 2.5 give false and are reported as not being
    // integers.
    return v == std::trunc(v) && (v >= kTwoTo63 || v < -kTwoTo63);
}

// An integer within [least, most]; a number with a fraction or a value of another type fails.
std::int64_t integer(const json& value, const std::string& name, std::int64_t least,
                     std::int64_t most) {
    std::int64_t n = 0;
    // The unsigned test must come first, because is_number_integer is true for unsigned values as
    // well. The parser stores a literal without a minus sign as unsigned.
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        // Checked before the cast: 9223372036854775808 would otherwise turn negative and could
        // slip into a range that allows negative numbers.
        if (u > static_cast<std::uint64_t>(kInt64Max)) outOfRange(name, least, most);
        n = static_cast<std::int64_t>(u);
    } else if (value.is_number_integer()) {
        n = value.get<std::int64_t>();
    } else if (isWholeBeyondInt64(value)) {
        outOfRange(name, least, most);
    } else {
        // A number written with a fraction or an exponent ends here even when it is whole, such as
        // 1.0, as do texts, lists and null.
        fail("\"" + name + "\" must be an integer");
    }
    if (n < least || n > most) outOfRange(name, least, most);
    return n;
}

bool boolean(const json& value, const std::string& name) {
    if (!value.is_boolean()) fail("\"" + name + "\" must be true or false");
    return value.get<bool>();
}

// Hands back its own argument, so nothing is copied and the result lives only as long as the
// parsed document. `most` is just a ceiling: an empty or shorter list passes, and callers that
// need an exact length test it themselves.
const json& array(const json& value, const std::string& name, std::size_t most) {
    if (!value.is_array()) fail("\"" + name + "\" must be a list");
    if (value.size() > most) {
        fail("\"" + name + "\" has more than " + std::to_string(most) + " entries");
    }
    return value;
}

const json& object(const json& value, const std::string& name) {
    if (!value.is_object()) fail("\"" + name + "\" must be an object");
    return value;
}

platform::Message readMessage(const json& value) {
    object(value, "message");
    // Exactly one field, and below a known one: together these two checks let the branches run in
    // any order and let the last one assume its field.
    if (value.size() != 1) {
        fail(
            "a message has exactly one of \"key\", \"command\", \"size\", \"close\", "
            "\"focusLost\", \"padLost\"");
    }
    refuseUnknownFields(value, {"key", "command", "size", "close", "focusLost", "padLost"},
                        " in a message");
    if (value.contains("focusLost")) {
        // The field's presence is the event, so false would describe a message that does not
        // happen.
        if (!boolean(value["focusLost"], "focusLost")) fail("\"focusLost\" can only be true");
        return {platform::MessageKind::FocusLost, 0, 0, 0};
    }
    if (value.contains("padLost")) {
        const auto pad = integer(value["padLost"], "padLost", 0, platform::kPadCount - 1);
        return {platform::MessageKind::PadLost, static_cast<std::int32_t>(pad), 0, 0};
    }
    if (value.contains("key")) {
        const auto code = integer(value["key"], "key", 0, kLargestCode);
        return {platform::MessageKind::KeyDown, static_cast<std::int32_t>(code), 0, 0};
    }
    if (value.contains("command")) {
        const auto id = integer(value["command"], "command", 0, kLargestId);
        return {platform::MessageKind::Command, static_cast<std::int32_t>(id), 0, 0};
    }
    if (value.contains("size")) {
        const json& size = array(value["size"], "size", 2);
        // array has already refused three or more entries, so this catches lists of none or one.
        if (size.size() != 2) fail("\"size\" must be [width, height]");
        const auto width = integer(size[0], "size", 0, kLargestId);
        const auto height = integer(size[1], "size", 0, kLargestId);
        return {platform::MessageKind::Size, 0, static_cast<std::int32_t>(width),
                static_cast<std::int32_t>(height)};
    }
    // Only "close" can be left at this point, so it is read without asking whether it is there.
    if (!boolean(value["close"], "close")) fail("\"close\" can only be true");
    return {platform::MessageKind::Close, 0, 0, 0};
}

// `buttons` must have room for `count` bytes, since the list's length is checked against nothing
// else. Entries the list leaves out keep what the caller put there: [128] for the mouse sets
// buttons[0] and leaves the other three alone.
void readButtons(const json& value, const std::string& name, std::size_t count,
                 std::uint8_t* buttons) {
    const json& list = array(value, name, count);
    for (std::size_t i = 0; i < list.size(); ++i) {
        buttons[i] = static_cast<std::uint8_t>(integer(list[i], name, 0, kLargestCode));
    }
}

platform::MouseReading readMouse(const json& value) {
    object(value, "mouse");
    refuseUnknownFields(value, {"dx", "dy", "dz", "buttons"}, " in \"mouse\"");
    // Starting from an empty reading lets a line name only what moves; an axis it omits is not
    // carried over from the line before.
    platform::MouseReading mouse{};
    if (value.contains("dx")) mouse.dx = integer(value["dx"], "dx", kInt32Min, kInt32Max);
    if (value.contains("dy")) mouse.dy = integer(value["dy"], "dy", kInt32Min, kInt32Max);
    if (value.contains("dz")) mouse.dz = integer(value["dz"], "dz", kInt32Min, kInt32Max);
    if (value.contains("buttons")) {
        readButtons(value["buttons"], "buttons", kMouseButtons, mouse.buttons);
    }
    return mouse;
}

platform::JoystickReading readJoystick(const json& value) {
    object(value, "joystick");
    refuseUnknownFields(value, {"x", "y", "buttons"}, " in \"joystick\"");
    platform::JoystickReading joystick{};
    if (value.contains("x")) joystick.x = integer(value["x"], "x", kInt32Min, kInt32Max);
    if (value.contains("y")) joystick.y = integer(value["y"], "y", kInt32Min, kInt32Max);
    if (value.contains("buttons")) {
        readButtons(value["buttons"], "buttons", kJoystickButtons, joystick.buttons);
    }
    return joystick;
}

std::int32_t soundIdByName(const json& value) {
    if (!value.is_string()) fail("\"failSounds\" entries must be SoundId names");
    const std::string name = value.get<std::string>();
    for (std::int32_t id = 0; id < kSoundRoleCount; ++id) {
        // The position in the table is the id, so the table's order must follow the SoundId
        // values: "kTurnPlayerTwo" gives 4 and "kWinner" gives 8. The match is exact, capitals
        // included.
        if (name == kSoundIdNames[id]) return id;
    }
    fail("\"failSounds\" names no SoundId: \"" + name + "\"");
}

// The seats: two names; which names drive a cycle is the runner's to check.
void readSeats(const json& value, std::string (&seats)[2]) {
    const json& list = array(value, "seats", 2);
    if (list.size() != 2) fail("\"seats\" must be [player 1, player 2]");
    for (std::size_t i = 0; i < 2; ++i) {
        // Only the type is judged here, yet the message names the permitted words, so someone who
        // wrote a number learns what to put instead.
        if (!list[i].is_string()) fail(kSeatNamesRule);
        seats[i] = list[i].get<std::string>();
    }
}

// Any integer from 0 to 2^64 - 1.
std::uint64_t seedValue(const json& value) {
    // Kept apart from integer(), whose results stop at 2^63-1: a seed may use all 64 bits.
    if (value.is_number_unsigned()) return value.get<std::uint64_t>();
    // Literals without a minus sign were taken above, so of the signed values the parser yields
    // only -0 passes; -1 falls through to the range message.
    if (value.is_number_integer() && value.get<std::int64_t>() >= 0) {
        return static_cast<std::uint64_t>(value.get<std::int64_t>());
    }
    if (value.is_number_integer()) fail("\"seed\" is out of range (0..18446744073709551615)");
    fail("\"seed\" must be an integer");
}

// Reads the summary's [player 1, player 2] counts `name` into `pair`; false when not given.
bool readPlayerPair(const json& fields, const char* name, std::int32_t (&pair)[2]) {
    // The result becomes the caller's "given" flag, which tells a score of [0, 0] from no score at
    // all. `pair` is left as it was when the field is absent.
    if (!fields.contains(name)) return false;
    const json& value = array(fields[name], name, 2);
    if (value.size() != 2) fail("\"" + std::string(name) + "\" must be [player 1, player 2]");
    for (int k = 0; k < 2; ++k) {
        pair[k] = static_cast<std::int32_t>(integer(value[k], name, 0, kInt32Max));
    }
    return true;
}

}  // namespace

bool isBlankLine(const std::string& line) {
    // An empty line counts as blank too, and \r is in the set so that an empty line of a file with
    // CRLF endings is skipped.
    return line.find_first_not_of(" \t\r\n") == std::string::npos;
}

bool nextTextLine(std::FILE* in, std::int64_t& lineNumber, std::string& text) {
    for (;;) {
        // Each turn starts afresh, or the spaces of a skipped blank line would end up in front of
        // the next text.
        text.clear();
        // The first byte is read outside the inner loop to tell the end of the file from an empty
        // line: "a\n" holds one line, not two, and a last line without a newline still counts.
        int c = std::getc(in);
        if (c == EOF) {
            if (std::ferror(in))
                fail(std::string("the file cannot be read: ") + std::strerror(errno));
            return false;
        }
        // Counted before the rest is read, so that a line refused for its length is reported under
        // its own number.
        ++lineNumber;
        for (; c != EOF && c != '\n'; c = std::getc(in)) {
            // Tested before the byte is added: a line of exactly 1048576 bytes is accepted, and
            // one byte more throws. The newline is not counted.
            if (text.size() == kLongestLine) {
                fail("the line is longer than " + std::to_string(kLongestLine) + " bytes");
            }
            text.push_back(static_cast<char>(c));
        }
        // The loop also stops on a read error, as getc returns EOF for both; half a line must not
        // be handed out as a whole one.
        if (std::ferror(in)) fail(std::string("the file cannot be read: ") + std::strerror(errno));
        if (!isBlankLine(text)) return true;
    }
}

// Asks for the key alone and leaves the type and contents of its value to readHeader, which can
// say what is wrong with them.
bool looksLikeHeader(const std::string& line) {
    const json value = parseShallow<json>(line);
    return value.is_object() && value.contains("header");
}

bool looksLikeSummary(const std::string& line) {
    const json value = parseShallow<json>(line);
    return value.is_object() && value.contains("summary");
}

ReplaySummary readSummary(const std::string& line) {
    const json value = parseObject(line);
    refuseUnknownFields(value, {"summary"}, " beside \"summary\"");
    // The key has to be there, since a lookup in a const json neither inserts nor checks;
    // looksLikeSummary answers that beforehand. The same holds for "header" in readHeader.
    const json& fields = object(value["summary"], "summary");
    refuseUnknownFields(fields, {"passes", "seconds", "score", "won", "steps", "end"},
                        " in the summary");
    ReplaySummary summary;
    if (fields.contains("passes"))
        summary.passes = integer(fields["passes"], "passes", 0, kInt64Max);
    if (fields.contains("seconds")) {
        // The type is tested first because get<double> throws the library's own exception for a
        // text or a list. Whole numbers are fine: 12 is read as 12.0.
        if (!fields["seconds"].is_number() || !(fields["seconds"].get<double>() >= 0.0)) {
            fail("\"seconds\" must be a number >= 0");
        }
        summary.seconds = fields["seconds"].get<double>();
    }
    summary.scored = readPlayerPair(fields, "score", summary.score);
    summary.wonGiven = readPlayerPair(fields, "won", summary.won);
    if (fields.contains("steps")) summary.steps = integer(fields["steps"], "steps", 0, kInt64Max);
    if (fields.contains("end")) {
        if (!fields["end"].is_string()) fail("\"end\" must be a text");
        summary.end = fields["end"].get<std::string>();
    }
    return summary;
}

ScenarioHeader readHeader(const std::string& line) {
    const json value = parseObject(line);
    refuseUnknownFields(value, {"header"}, " beside \"header\"");
    const json& fields = object(value["header"], "header");
    refuseUnknownFields(fields,
                        {"version", "settings", "counterFrequency", "counterStart", "clientSize",
                         "devices", "soundDevice", "failSounds", "soundSeconds", "seats", "seed"},
                        " in the header");
    ScenarioHeader header;
    if (fields.contains("version")) {
        // The range is left open at the top so that a version that is too new reaches the clearer
        // message below.
        header.version = integer(fields["version"], "version", 1, kInt64Max);
        if (header.version > platform::kReplayFormatVersion) {
            fail("format version " + std::to_string(header.version) +
                 " is newer than this program reads (up to " +
                 std::to_string(platform::kReplayFormatVersion) + ")");
        }
    }
    // The object is written out again, not copied from the line: spacing is dropped and keys come
    // out sorted, so {"b": 1, "a": 2} is kept as {"a":2,"b":1}. An empty object gives "{}", which
    // differs from the empty text that stands for no settings.
    if (fields.contains("settings"))
        header.settings = object(fields["settings"], "settings").dump();
    if (fields.contains("counterFrequency")) {
        header.counterFrequency =
            integer(fields["counterFrequency"], "counterFrequency", 1, kInt64Max);
    }
    if (fields.contains("counterStart")) {
        header.counterStart = integer(fields["counterStart"], "counterStart", 0, kInt64Max);
    }
    if (fields.contains("clientSize")) {
        const json& size = array(fields["clientSize"], "clientSize", 2);
        if (size.size() != 2) fail("\"clientSize\" must be [width, height]");
        header.clientWidth =
            static_cast<std::int32_t>(integer(size[0], "clientSize", 0, kLargestId));
        header.clientHeight =
            static_cast<std::int32_t>(integer(size[1], "clientSize", 0, kLargestId));
    }
    if (fields.contains("devices")) {
        const json& devices = object(fields["devices"], "devices");
        refuseUnknownFields(devices, {"keyboard", "mouse", "joystick"}, " in \"devices\"");
        // Each device is looked up on its own, so naming one leaves the defaults of the others in
        // force.
        if (devices.contains("keyboard"))
            header.keyboard = boolean(devices["keyboard"], "keyboard");
        if (devices.contains("mouse")) header.mouse = boolean(devices["mouse"], "mouse");
        if (devices.contains("joystick"))
            header.joystick = boolean(devices["joystick"], "joystick");
    }
    if (fields.contains("soundDevice")) {
        header.soundDevice = boolean(fields["soundDevice"], "soundDevice");
    }
    if (fields.contains("failSounds")) {
        const json& list = array(fields["failSounds"], "failSounds", kInt32Max);
        // Names are kept in the order given, and a repeated name is stored twice.
        for (const json& entry : list) header.failSounds.push_back(soundIdByName(entry));
    }
    if (fields.contains("soundSeconds")) {
        for (const auto& [file, seconds] : object(fields["soundSeconds"], "soundSeconds").items()) {
            // The map's default entries double as the list of known files. The test must come
            // before the assignment below, because operator[] would add a misspelt name as a new
            // entry.
            if (!header.soundSeconds.contains(file)) {
                fail("\"soundSeconds\" names no sound file: \"" + file + "\"");
            }
            if (!seconds.is_number()) fail("\"soundSeconds\" values must be numbers of seconds");
            const double value = seconds.get<double>();
            if (!(value >= 0.0)) fail("\"soundSeconds\" values must be >= 0");
            header.soundSeconds[file] = value;
        }
    }
    if (fields.contains("seats")) readSeats(fields["seats"], header.seats);
    if (fields.contains("seed")) header.seed = seedValue(fields["seed"]);
    return header;
}

PassLine readPassLine(const std::string& line, std::int64_t counterFrequency,
                      std::int64_t ticksLeft) {
    const json value = parseObject(line);
    // "header" and "summary" are not among the names, so such a line is refused if it is read as a
    // pass.
    refuseUnknownFields(
        value,
        {"ticks", "message", "messages", "mouse", "joystick", "keys", "repeat", "soundStatus"}, "");
    // The braces matter: `ticks`, `repeat` and `keys` have no initialisers of their own, and keys
    // the line does not list must read as 0.
    PassLine pass{};
    // Integer division: 1000000 ticks a second give 16666 a pass, and a frequency below 60 gives
    // 0, a pass in which the counter stands still.
    pass.ticks = counterFrequency / kPassesPerSecond;
    pass.repeat = 1;
    if (value.contains("ticks")) pass.ticks = integer(value["ticks"], "ticks", 0, kInt64Max);
    // When both fields are given, the single message goes ahead of the list.
    if (value.contains("message")) pass.messages.push_back(readMessage(value["message"]));
    if (value.contains("messages")) {
        for (const json& message : array(value["messages"], "messages", kInt32Max)) {
            pass.messages.push_back(readMessage(message));
        }
    }
    if (value.contains("mouse")) pass.mouse = readMouse(value["mouse"]);
    if (value.contains("joystick")) pass.joystick = readJoystick(value["joystick"]);
    if (value.contains("keys")) {
        for (const json& key : array(value["keys"], "keys", kInt32Max)) {
            // The range check is also the bounds check for the 256-entry array. Naming a key twice
            // changes nothing.
            pass.keys[integer(key, "keys", 0, kLargestCode)] = kKeyDown;
        }
    }
    if (value.contains("repeat")) pass.repeat = integer(value["repeat"], "repeat", 1, kInt64Max);
    if (value.contains("soundStatus")) {
        for (const json& status : array(value["soundStatus"], "soundStatus", kInt32Max)) {
            pass.soundStatus.push_back(
                static_cast<std::uint32_t>(integer(status, "soundStatus", 0, kUint32Max)));
        }
    }
    // Divides instead of multiplying, as ticks * repeat could itself overflow. With 50000 ticks
    // left and 16666 a pass the quotient is 3, so a repeat of 3 passes and 4 is refused. The first
    // test avoids a division by zero: passes of 0 ticks may repeat without limit.
    if (pass.ticks > 0 && pass.repeat > ticksLeft / pass.ticks) {
        fail("the counter would pass 2^63-1 ticks (counterStart and all passes' ticks together)");
    }
    return pass;
}
