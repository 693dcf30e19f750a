// Fuzz target: the settings reader over any bytes, as the game reads settings.json at start-up
// and a replay's header settings. Whatever the text is, it is read as one JSON object or refused
// with a reason; what is read can be written and read back unchanged, as every save writes it.
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "settings/settings_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    nlohmann::json settings;
    std::string why;
    if (!readSettingsText(text, settings, why)) {
        if (why.empty() || !settings.is_null()) std::abort();
        return 0;
    }
    if (!settings.is_object()) std::abort();
    nlohmann::json again;
    if (!readSettingsText(settings.dump(2) + "\n", again, why) || again != settings) std::abort();
    return 0;
}
