// The settings' text read strictly: the checks every JSON file of the game passes, then one
// object.
#include "settings/settings_reader.h"

#include "devices/json_checks.h"

bool readSettingsText(const std::string& text, nlohmann::json& settings, std::string& why) {
    using nlohmann::json;
    settings = json();
    if (text.size() > kLargestSettingsFile) {
        why = "larger than " + std::to_string(kLargestSettingsFile) + " bytes";
        return false;
    }
    json value;
    try {
        value = json::parse(text, StrictJsonCheck<json>());
    } catch (const JsonShapeError& error) {
        why = error.what();
        return false;
    } catch (const json::exception& error) {
        why = "not valid JSON (" + jsonLibraryMessage(error) + ")";
        return false;
    }
    if (!value.is_object()) {
        why = "not a JSON object";
        return false;
    }
    settings = std::move(value);
    return true;
}
