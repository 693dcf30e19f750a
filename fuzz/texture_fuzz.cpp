// Fuzz target: loadTexture over any bytes, on a real GL context (SDL's offscreen driver on
// Mesa's llvmpipe): the BMP reader, the packed-pixel check, the colour swap, the alpha from
// brightness and the upload, single image and mipmapped. A texture exists only for an image.
#include <GL/gl.h>

#include <cstdlib>

#include "devices/bmp_reader.h"
#include "devices/texture.h"
#include "input_file.h"
#include "platform/offscreen_context.h"

// Mesa unloads its driver before exit, so leaks inside it name no module and cannot be
// suppressed by library: leak checking is off here (bmp_reader_fuzz checks the reader's).
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    if (!platform::createOffscreenContext(64, 64)) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const char* name = writeInputFile(data, size);
    if (!name) return 0;
    const bool readable = readBmpFile(name).has_value();
    struct Upload {
        bool withAlpha;
        GLint minFilter;
    };
    // The game's two kinds of call: signs and digits with alpha and mipmaps, the walls plain.
    for (const Upload upload : {Upload{true, GL_LINEAR_MIPMAP_LINEAR}, Upload{false, GL_LINEAR}}) {
        GLuint texture =
            loadTexture(name, upload.withAlpha, upload.minFilter, GL_LINEAR, GL_REPEAT);
        if (texture != 0 && !readable) std::abort();
        glDeleteTextures(1, &texture);
    }
    return 0;
}
