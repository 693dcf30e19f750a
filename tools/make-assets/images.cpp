// The game's images.
#include "tools/make-assets/assets.h"

bool writeImages(const std::string&) { return true; }
