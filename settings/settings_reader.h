// Reading the settings file's text: one JSON object, checked while it is parsed, before anything
// of it applies. The settings and the settings reader's fuzz target read through it.
#pragma once
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>

// The largest settings file read, in bytes; the file the game writes is about 3 KB.
inline constexpr std::size_t kLargestSettingsFile = 1 << 20;

// Reads `text` as settings. True with `settings` the JSON object it holds; false with `why`
// saying what it is instead: "not valid JSON (...)", "field \"x\" is given twice", "lists and
// objects are nested deeper than 16", "not a JSON object", "larger than 1048576 bytes".
bool readSettingsText(const std::string& text, nlohmann::json& settings, std::string& why);
