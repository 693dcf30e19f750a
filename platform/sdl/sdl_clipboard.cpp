// The desktop's clipboard through SDL's.
#include <SDL.h>

#include <string>

#include "platform/window.h"

namespace platform {

void copyText(const std::string& text) {
    SDL_SetClipboardText(text.c_str());
}

}  // namespace platform
