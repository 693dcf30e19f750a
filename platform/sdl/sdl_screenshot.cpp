// The screenshot: pixels read on the game's thread (a few milliseconds), the PNG encoded and
// written by a thread of its own, so play does not stall for the compression.
#include "platform/sdl/sdl_screenshot.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/file_replace.h"
#include "platform/sdl/sdl_menu_bar.h"
#include "platform/sdl/sdl_window_state.h"
#include "platform/stamped_name.h"
#include "platform/user_folders.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace fs = std::filesystem;

namespace {

constexpr int kChannels = 3;
// How long the menu bar tells where the screenshot went before its own line comes back.
constexpr Uint32 kToldMilliseconds = 4000;
// The longest line the menu bar's free space shows in a 640-pixel window.
constexpr std::size_t kLongestLine = 39;

// One screenshot on its way to the disk. The game's thread fills it and starts `thread`; the
// thread alone writes `error` and then sets `finished`; the game's thread joins it before it
// reads `error` or starts the next. From program start; owned by this file.
struct ScreenshotWrite {
    bool asked = false;    // F12 since the last present
    bool running = false;  // `thread` started and not joined
    std::thread thread;
    std::string path;
    std::string folder;
    std::vector<unsigned char> rgb;  // rows from the top
    int width = 0, height = 0;
    std::string error;  // empty: written
    std::atomic<bool> finished{false};
};
ScreenshotWrite shot;

void appendBytes(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                               static_cast<std::size_t>(size));
}

void writeShot() {
    std::string png;
    if (!stbi_write_png_to_func(appendBytes, &png, shot.width, shot.height, kChannels,
                                shot.rgb.data(), shot.width * kChannels)) {
        shot.error = "the picture could not be encoded";
    } else if (const int error = platform::replaceFile(shot.path, png); error != 0) {
        shot.error = std::strerror(error);
    }
    shot.rgb = {};
    shot.finished = true;
}

// The folder as the player knows it: the home folder as "~", and cut from the left so the
// line fits the menu bar.
std::string shownFolder(const std::string& folder, std::size_t room) {
    std::string shown = folder;
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0' && shown.starts_with(home)) {
        shown = "~" + shown.substr(std::strlen(home));
    }
    if (shown.size() > room) shown = "..." + shown.substr(shown.size() - (room - 3));
    return shown;
}

void tell() {
    if (shot.error.empty()) {
        std::fprintf(stderr, "cycle-arena: the window was saved to %s\n", shot.path.c_str());
        const std::string lead = "Screenshot in ";
        platform::sdl::flashNotice(lead + shownFolder(shot.folder, kLongestLine - lead.size()),
                                   kToldMilliseconds);
    } else {
        std::fprintf(stderr, "cycle-arena: screenshot not saved (%s: %s)\n", shot.path.c_str(),
                     shot.error.c_str());
        platform::sdl::flashNotice("Screenshot not saved: " + shot.error, kToldMilliseconds);
    }
}

void joinShot() {
    if (!shot.running) return;
    shot.thread.join();
    shot.running = false;
    tell();
}

// A name no file in the folder has yet, made with the folder; empty (and `shot.error` set) when
// there is none.
std::string newShotPath(const std::string& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
        shot.error = error.message();
        return "";
    }
    // Named like a replay, by the local date and time: 2026-12-22_10-53-08.png.
    const platform::StampedPath free =
        platform::freeStampedPath(folder, std::time(nullptr), ".png");
    if (free.path.empty()) shot.error = "too many screenshots in one second";
    return free.path;
}

// The window's pixels as presented, rows from the top.
void readWindow(SDL_Window* window) {
    SDL_GL_GetDrawableSize(window, &shot.width, &shot.height);
    const std::size_t row = static_cast<std::size_t>(shot.width) * kChannels;
    shot.rgb.resize(row * static_cast<std::size_t>(shot.height));
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, shot.width, shot.height, GL_RGB, GL_UNSIGNED_BYTE, shot.rgb.data());
    glPopClientAttrib();
    // GL counts rows from the bottom of the window; a PNG starts at the top.
    for (int top = 0, bottom = shot.height - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(shot.rgb.begin() + static_cast<std::ptrdiff_t>(row * top),
                         shot.rgb.begin() + static_cast<std::ptrdiff_t>(row * (top + 1)),
                         shot.rgb.begin() + static_cast<std::ptrdiff_t>(row * bottom));
    }
}

}  // namespace

namespace platform::sdl {

void askForScreenshot() {
    shot.asked = true;
    wantRedraw();
}

void saveAskedScreenshot() {
    if (shot.running && shot.finished) joinShot();
    SDL_Window* window = gameWindow();
    if (!shot.asked || window == nullptr) return;
    shot.asked = false;
    // One at a time: a second F12 while the first is still written waits for it.
    joinShot();
    shot.error.clear();
    shot.finished = false;
    const std::string pictures = platform::userPicturesFolder();
    if (pictures.empty()) {
        shot.path = "(no pictures folder)";
        shot.error = "no pictures folder was found";
        tell();
        return;
    }
    shot.folder = (fs::path(pictures) / "cycle-arena").string();
    shot.path = newShotPath(shot.folder);
    if (shot.path.empty()) {
        shot.path = shot.folder;
        tell();
        return;
    }
    readWindow(window);
    shot.thread = std::thread(writeShot);
    shot.running = true;
}

bool screenshotToTell() {
    return shot.running && shot.finished;
}

void finishScreenshot() {
    joinShot();
}

}  // namespace platform::sdl
