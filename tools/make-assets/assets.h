// The game's generated images and sounds.
#pragma once
#include <string>

// Writes the sixteen BMP images into `folder`. False, with a line on stderr, on a write error.
bool writeImages(const std::string& folder);

// Writes the five WAV sounds into `folder`. False, with a line on stderr, on a write error.
bool writeSounds(const std::string& folder);
