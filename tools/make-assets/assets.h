// The game's generated images and sounds, and its desktop icons.
#pragma once
#include <string>

// Writes the sixteen BMP images into `folder`. False, with a line on stderr, on a write error.
bool writeImages(const std::string& folder);

// Writes the five WAV sounds into `folder`. False, with a line on stderr, on a write error.
bool writeSounds(const std::string& folder);

// Writes the desktop icons into `folder` as an icon theme's tree: hicolor/SIZExSIZE/apps/ PNG
// images and hicolor/scalable/apps/ SVG. False, with a line on stderr, on a write error.
bool writeIcons(const std::string& folder);

// Writes the program icon for Windows (PNG images in one .ico file) to `path`; false, with a
// line on stderr, when it cannot be written.
bool writeWindowsIcon(const std::string& path);
