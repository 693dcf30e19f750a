// arena-sim --render: the pass selection and the PNG files of the client area.
#include "pass_images.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <new>
#include <system_error>

#include "platform/sim/sim_platform.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

// Chooses which passes get an image, makes the folder for them, and saves the simulated client
// area as RGB PNG files. The folder must exist before the first write, as writePassImage doesn't
// make it. Without a selection every pass is wanted; otherwise either choice is enough, so an
// interval of 50 with 10 listed takes 0, 10, 50 and 100.
bool imageWanted(const RunOptions& options, std::int64_t pass) {
    if (options.imagePasses.empty() && options.imageEvery == 0) return true;
    if (options.imageEvery > 0 && pass % options.imageEvery == 0) return true;
    return std::find(options.imagePasses.begin(), options.imagePasses.end(), pass) !=
           options.imagePasses.end();
}

void makeImageFolder(const std::string& dir) {
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error || !std::filesystem::is_directory(dir)) {
        throw ImageError("cannot make the folder " + dir + ": " + error.message());
    }
}

void writePassImage(const std::string& dir, std::int64_t pass) {
    char name[32];
    // Six digits is a minimum: pass 42 becomes pass-000042.png, and 1234567 keeps all seven.
    std::snprintf(name, sizeof name, "pass-%06lld.png", static_cast<long long>(pass));
    const std::string path = (std::filesystem::path(dir) / name).string();
    sim::ClientImage image;
    try {
        image = sim::readClientImage();
    } catch (const std::bad_alloc&) {
        throw ImageError("not enough memory for the pixels of " + path);
    }
    if (image.rgb.empty()) return;
    constexpr int kChannels = 3;
    // The last argument is the row stride, which assumes rows without padding.
    if (stbi_write_png(path.c_str(), image.width, image.height, kChannels, image.rgb.data(),
                       image.width * kChannels) == 0) {
        throw ImageError("cannot write " + path);
    }
}
