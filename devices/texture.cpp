// Textures from BMP images.
#include "devices/texture.h"

std::uint32_t loadTexture(const char*, bool, std::int32_t, std::int32_t, std::int32_t) {
    return 0;
}
