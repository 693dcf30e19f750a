// The game's sounds.
#include "tools/make-assets/assets.h"

bool writeSounds(const std::string&) { return true; }
