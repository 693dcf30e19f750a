// The game's icon for Windows: one .ico file holding PNG images of the sizes Explorer and the
// taskbar ask for (an .ico may hold PNG images since Windows Vista), for the program's resource.
#include <stb/stb_image_write.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "render/icon_drawing.h"
#include "tools/make-assets/assets.h"

namespace {

// The sizes Windows shows a program's icon at, in pixels; 256 is written as 0 in its entry.
constexpr int kSizes[] = {16, 32, 48, 256};
constexpr int kChannels = 4;
constexpr std::size_t kHeaderBytes = 6;
constexpr std::size_t kEntryBytes = 16;
constexpr std::uint32_t kIconType = 1;
constexpr std::uint32_t kBitsPerPixel = 32;

// stb's writer hands the PNG over in pieces: appended to the std::string at `context`.
void appendBytes(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                               static_cast<std::size_t>(size));
}

void putLittleEndian(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

bool writeWindowsIcon(const std::string& path) {
    std::vector<std::string> images;
    for (int size : kSizes) {
        const IconImage image = drawIcon(size);
        std::string png;
        if (!stbi_write_png_to_func(appendBytes, &png, size, size, kChannels, image.rgba.data(),
                                    size * kChannels)) {
            std::fprintf(stderr, "make-assets: cannot encode the %d-pixel icon\n", size);
            return false;
        }
        images.push_back(std::move(png));
    }
    std::string icon;
    putLittleEndian(icon, 0, 2);
    putLittleEndian(icon, kIconType, 2);
    putLittleEndian(icon, static_cast<std::uint32_t>(images.size()), 2);
    std::size_t offset = kHeaderBytes + kEntryBytes * images.size();
    for (std::size_t i = 0; i < images.size(); ++i) {
        const std::uint32_t side = kSizes[i] >= 256 ? 0 : static_cast<std::uint32_t>(kSizes[i]);
        putLittleEndian(icon, side, 1);
        putLittleEndian(icon, side, 1);
        putLittleEndian(icon, 0, 1);  // no palette
        putLittleEndian(icon, 0, 1);
        putLittleEndian(icon, 1, 2);  // colour planes
        putLittleEndian(icon, kBitsPerPixel, 2);
        putLittleEndian(icon, static_cast<std::uint32_t>(images[i].size()), 4);
        putLittleEndian(icon, static_cast<std::uint32_t>(offset), 4);
        offset += images[i].size();
    }
    for (const std::string& image : images) icon += image;
    std::ofstream out(path, std::ios::binary);
    out << icon;
    out.close();
    if (!out) std::fprintf(stderr, "make-assets: cannot write %s\n", path.c_str());
    return static_cast<bool>(out);
}
