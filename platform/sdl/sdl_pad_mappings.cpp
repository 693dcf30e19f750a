// The mapping file's lines by pad: each line's GUID with its CRC and version left out is the key,
// so that every line SDL could match to a pad is found for it; SDL then matches among those few
// as it always does.
#include "platform/sdl/sdl_pad_mappings.h"

#include <SDL.h>

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/whole_file.h"

namespace {

// A pad's GUID as SDL writes it: 32 hexadecimal digits of 16 bytes, of which bytes 2-3 are a
// CRC of the pad's name and bytes 12-13 its version; SDL matches a mapping without them too.
constexpr std::size_t kGuidDigits = 32;
constexpr std::size_t kCrcDigit = 4;
constexpr std::size_t kVersionDigit = 24;
constexpr std::size_t kFieldDigits = 4;
// Distinct GUIDs kept for one key: real files hold one or two; more only make each pad's
// adding slower.
constexpr std::size_t kMostLinesPerPad = 16;
constexpr std::string_view kPlatformField = "platform:";

// One mapping line and its GUID as written.
struct MappingLine {
    std::string guid;
    std::string line;
};

// The file's lines not yet given to SDL, by key. Filled by readPadMappings, emptied pad by pad
// by givePadMappings and whole by forgetPadMappings.
std::unordered_map<std::string, std::vector<MappingLine>> waitingMappings;

// The key of a GUID: its digits in lower case (SDL reads either case) with the CRC and the version
// as zeros.
std::string keyOf(std::string_view guid) {
    std::string key(guid);
    for (char& digit : key)
        digit = static_cast<char>(SDL_tolower(static_cast<unsigned char>(digit)));
    if (key.size() == kGuidDigits) {
        key.replace(kCrcDigit, kFieldDigits, kFieldDigits, '0');
        key.replace(kVersionDigit, kFieldDigits, kFieldDigits, '0');
    }
    return key;
}

// Whether the line is for this system, as SDL's own file reading decides it: a "platform:"
// field naming it, ended by a comma. Lines without one are not read.
bool forThisSystem(std::string_view line) {
    const std::size_t field = line.find(kPlatformField);
    if (field == std::string_view::npos) return false;
    const std::size_t start = field + kPlatformField.size();
    const std::size_t comma = line.find(',', start);
    if (comma == std::string_view::npos) return false;
    const std::string name(line.substr(start, comma - start));
    return SDL_strcasecmp(name.c_str(), SDL_GetPlatform()) == 0;
}

}  // namespace

namespace platform::sdl {

std::int32_t readPadMappings(const char* path, std::string& why) {
    waitingMappings.clear();
    std::string text;
    const WholeFile found = readWholeFile(path, kLargestMappingFile, text, why);
    if (found != WholeFile::Read) return found == WholeFile::Missing ? 0 : -1;
    std::int32_t count = 0;
    std::string_view rest(text);
    while (!rest.empty()) {
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        std::string_view line = rest.substr(0, end);
        rest.remove_prefix(std::min(end + 1, rest.size()));
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#' || !forThisSystem(line)) continue;
        const std::string_view guid = line.substr(0, line.find(','));
        std::vector<MappingLine>& lines = waitingMappings[keyOf(guid)];
        bool replaced = false;
        // The last line of a GUID wins, as SDL's adding of a known GUID replaces its mapping.
        for (MappingLine& known : lines) {
            if (known.guid != guid) continue;
            known.line = line;
            replaced = true;
        }
        if (replaced || lines.size() >= kMostLinesPerPad) continue;
        lines.push_back({std::string(guid), std::string(line)});
        ++count;
    }
    return count;
}

void givePadMappings(int device) {
    char guid[kGuidDigits + 1];
    SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(device), guid, sizeof guid);
    const auto found = waitingMappings.find(keyOf(guid));
    if (found == waitingMappings.end()) return;
    for (const MappingLine& mapping : found->second)
        SDL_GameControllerAddMapping(mapping.line.c_str());
    waitingMappings.erase(found);
}

void forgetPadMappings() {
    waitingMappings.clear();
}

}  // namespace platform::sdl
