// The online replay's lines, checked strictly: every field known, of its type and in range.
// Floats are read as floats, straight from their text, so that they come back bit for bit.
#include "replay/online_replay_reader.h"

#include <cstdlib>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <vector>

#include "devices/json_checks.h"
#include "game/match_clock.h"
#include "net/protocol.h"
#include "replay/scenario_reader.h"

namespace {

// Deliberate: floats are the JSON library's float type, read by strtof from the text itself; a
// double in between could round a float's shortest text to its neighbour.
using Json = nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t,
                                  std::uint64_t, float>;

constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();
// Doubles as the open upper bound: a caller that wants its own message for a value too large
// passes it as the most integer() allows.
constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();
// 16 digits of 4 bits each are exactly the 64 bits of the value fingerprintValue returns.
constexpr std::size_t kFingerprintDigits = 16;

// Being noreturn lets a function that returns a value end a refused path here, without a dummy
// return after the call.
[[noreturn]] void fail(const std::string& what) {
    throw ScenarioError(what);
}

Json parseObject(const std::string& line) {
    // The JSON reader ends its input at a NUL: what follows would be dropped unseen.
    if (line.find('\0') != std::string::npos) fail("a line must not hold a NUL byte");
    Json value;
    try {
        // A float too large for the float type, such as 1e39, makes the library throw here as
        // well, so it is reported as invalid JSON. A JsonShapeError keeps its own message, while
        // the library's text is replaced by a fixed one.
        value = Json::parse(line, StrictJsonCheck<Json>());
    } catch (const JsonShapeError& error) {
        fail(error.what());
    } catch (const Json::exception&) {
        fail("not valid JSON");
    }
    if (!value.is_object()) fail("a line must be a JSON object");
    return value;
}

// Refuses extra names only; a missing one is found later by field(). The text in where is appended
// right after the quoted name, so it brings its own leading space.
void refuseUnknownFields(const Json& object, std::initializer_list<const char*> known,
                         const std::string& where) {
    for (const auto& [key, value] : object.items()) {
        bool isKnown = false;
        for (const char* name : known) isKnown = isKnown || key == name;
        if (!isKnown) fail("unknown field \"" + key + "\"" + where);
    }
}

// The result points into object, which must outlive it. The contains check has to come first,
// since operator[] on a const object has no defined result for an absent key.
const Json& field(const Json& object, const char* name) {
    if (!object.contains(name)) fail(std::string("\"") + name + "\" is missing");
    return object[name];
}

// Both bounds are inclusive. 3.0 is refused because the library stores it as a float, and so is an
// integer too long for 64 bits, which it also falls back to reading as a float.
std::int64_t integer(const Json& value, const std::string& name, std::int64_t least,
                     std::int64_t most) {
    if (!value.is_number_integer()) fail("\"" + name + "\" must be an integer");
    // The library stores non-negative integers as unsigned. 9223372036854775808 is one above
    // kInt64Max and would turn negative as an int64, so it is caught before the conversion; the 0
    // put in n is never returned.
    const bool beyond = value.is_number_unsigned() &&
                        value.get<std::uint64_t>() > static_cast<std::uint64_t>(kInt64Max);
    const std::int64_t n = beyond ? 0 : value.get<std::int64_t>();
    if (beyond || n < least || n > most) {
        fail("\"" + name + "\" is out of range (" + std::to_string(least) + ".." +
             std::to_string(most) + ")");
    }
    return n;
}

bool boolean(const Json& value, const std::string& name) {
    if (!value.is_boolean()) fail("\"" + name + "\" must be true or false");
    return value.get<bool>();
}

// An integer is accepted too: 1 comes back as 1.0f.
float number(const Json& value, const std::string& name) {
    if (!value.is_number()) fail("\"" + name + "\" must be a number");
    // The JSON reader has refused a float beyond the float's range: what is here is finite.
    return value.get<float>();
}

// Goes over eachInputField twice: first to check that each key in the line names a member, then to
// fill the members. A member added to eachInputField is thereby both accepted and read, provided
// one of the three branches below suits its type.
StepInput readInput(const Json& value) {
    if (!value.is_object()) fail("an input must be an object");
    StepInput input{};
    for (const auto& item : value.items()) {
        const std::string& key = item.key();
        bool known = false;
        eachInputField(input, [&](const char* name, auto&) { known = known || key == name; });
        if (!known) fail("unknown field \"" + key + "\" in an input");
    }
    eachInputField(input, [&](const char* name, auto& member) {
        // Leaves the lambda for this member only. An absent field is no error: the member keeps
        // its value from StepInput{}.
        if (!value.contains(name)) return;
        using Field = std::decay_t<decltype(member)>;
        const Json& entry = value[name];
        if constexpr (std::is_same_v<Field, bool>) {
            member = boolean(entry, name);
        } else if constexpr (std::is_same_v<Field, float>) {
            member = number(entry, name);
        } else {
            // The upper bound is the member type's own maximum, so the cast cannot cut the value:
            // an unsigned 8-bit member would take 255 and refuse 256.
            member = static_cast<Field>(integer(entry, name, 0, std::numeric_limits<Field>::max()));
        }
    });
    return input;
}

std::uint64_t fingerprintValue(const Json& value) {
    if (!value.is_string()) fail("\"fingerprint\" must be a text of 16 hexadecimal digits");
    const std::string text = value.get<std::string>();
    // strtoull by itself would take leading spaces, a sign or a 0x prefix and stop quietly at a
    // bad character. After this check it reads the whole text and cannot overflow:
    // 00000000000000ff gives 255, while capital digits are refused.
    if (text.size() != kFingerprintDigits ||
        text.find_first_not_of("0123456789abcdef") != std::string::npos) {
        fail("\"fingerprint\" must be a text of 16 hexadecimal digits");
    }
    return std::strtoull(text.c_str(), nullptr, 16);
}

}  // namespace

// Looks no deeper than the presence of "online", so a line accepted here can still be refused by
// readOnlineReplayHeader.
bool looksLikeOnlineReplay(const std::string& line) {
    const Json value = parseShallow<Json>(line);
    return value.is_object() && value.contains("header") && value["header"].is_object() &&
           value["header"].contains("online");
}

OnlineReplayHeader readOnlineReplayHeader(const std::string& line) {
    const Json value = parseObject(line);
    refuseUnknownFields(value, {"header"}, " beside \"header\"");
    const Json& header = field(value, "header");
    if (!header.is_object()) fail("\"header\" must be an object");
    // Asked before the unknown-field check, which would otherwise answer a run's header with a
    // complaint about one of its fields instead of this hint.
    if (!header.contains("online")) {
        fail(
            "not an online match's replay (its header holds no \"online\"; arena-sim plays a "
            "run's replay)");
    }
    refuseUnknownFields(header, {"online"}, " in the header of an online match");
    const Json& online = field(header, "online");
    if (!online.is_object()) fail("\"online\" must be an object");
    refuseUnknownFields(online,
                        {"version", "player", "pointsToWin", "darkness", "stepsPerSecond",
                         "fingerprint", "started", "soundSteps"},
                        " in \"online\"");
    const std::int64_t version = integer(field(online, "version"), "version", 1, kInt64Max);
    if (version > kOnlineReplayVersion) {
        fail("online replay version " + std::to_string(version) +
             " is newer than this program reads (up to " + std::to_string(kOnlineReplayVersion) +
             ")");
    }
    OnlineReplayHeader h{};
    // The file's 0, 1 and 2 become -1, 0 and 1: players count from 1 in the file and from 0 in
    // memory, and -1 is neither player's index.
    h.localPlayer = static_cast<std::int32_t>(integer(field(online, "player"), "player", 0, 2) - 1);
    const std::int64_t points = integer(field(online, "pointsToWin"), "pointsToWin", 3, 10);
    // The range check lets 4 and 6 to 9 through; they are stopped here.
    if (points != 3 && points != 5 && points != 10) fail("\"pointsToWin\" must be 3, 5 or 10");
    h.settings.pointsToWin = static_cast<std::int32_t>(points);
    h.settings.darkness = boolean(field(online, "darkness"), "darkness");
    // The range is left open upwards so that a different rate, say 60, gets the message below that
    // names both rates.
    const std::int64_t rate =
        integer(field(online, "stepsPerSecond"), "stepsPerSecond", 1, kInt64Max);
    if (rate != kStepsPerSecond) {
        fail("the match ran " + std::to_string(rate) + " steps a second; this game runs " +
             std::to_string(kStepsPerSecond));
    }
    h.fingerprint = fingerprintValue(field(online, "fingerprint"));
    const Json& started = field(online, "started");
    if (!started.is_string()) fail("\"started\" must be a text");
    h.started = started.get<std::string>();
    const Json& sounds = field(online, "soundSteps");
    // The exact length is what allows the loop below to index by role without a check of its own;
    // an entry's place in the list is its role's number.
    if (!sounds.is_array() || sounds.size() != static_cast<std::size_t>(kSoundRoleCount)) {
        fail("\"soundSteps\" must list " + std::to_string(kSoundRoleCount) + " lengths");
    }
    for (std::int32_t role = 0; role < kSoundRoleCount; ++role) {
        h.soundSteps[role] = static_cast<std::int32_t>(
            integer(sounds[static_cast<std::size_t>(role)], "soundSteps", 0, kInt32Max));
    }
    return h;
}

OnlineStepLine readOnlineStepLine(const std::string& line) {
    const Json value = parseObject(line);
    refuseUnknownFields(value, {"inputs", "repeat"}, "");
    const Json& inputs = field(value, "inputs");
    if (!inputs.is_array() || inputs.size() != 2) {
        fail("\"inputs\" must be [player 1, player 2]");
    }
    OnlineStepLine step{};
    for (int player = 0; player < 2; ++player) {
        step.inputs[player] = readInput(inputs[player]);
        // readInput has settled names and types; this judges the values themselves, so it needs
        // the finished input.
        if (!validStepInput(step.inputs[player])) {
            fail("player " + std::to_string(player + 1) +
                 "'s input is none a player can give (a look beyond " +
                 std::to_string(static_cast<std::int64_t>(kLargestLookInput)) +
                 " or a camera choice the network refuses)");
        }
    }
    // A line without "repeat" counts as 1; a written 0 is refused, so step.repeat is at least 1.
    step.repeat =
        value.contains("repeat") ? integer(value["repeat"], "repeat", 1, kMostReplaySteps) : 1;
    return step;
}
