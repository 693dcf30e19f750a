// The event pump: SDL's events become the few messages the window procedure acts on (Esc, F1
// and fullscreen key-downs, size, focus loss, close); the rest goes to the input devices and the
// menu bar.
#include <SDL.h>

#include <utility>

#include "platform/messages.h"
#include "platform/replay_playback.h"
#include "platform/sdl/sdl_input_events.h"
#include "platform/sdl/sdl_menu_bar.h"
#include "platform/sdl/sdl_pass_boundary.h"
#include "platform/sdl/sdl_screenshot.h"
#include "platform/sdl/sdl_text_entry.h"
#include "platform/sdl/sdl_timeline.h"
#include "platform/sdl/sdl_window_state.h"

namespace {

// What was dropped on the window and not yet taken. From program start; written by the pump,
// emptied by takeDrop.
bool dropped = false;
platform::Drop firstDrop;

// Delete pressed and not yet taken. From program start; set by the pump, cleared by
// takeExportStopKey.
bool exportStopKey = false;

// Keeps the first of what is dropped until it is taken; SDL's copy of the text is freed.
void keepDrop(bool file, char* text) {
    if (!dropped && text != nullptr) {
        dropped = true;
        firstDrop = {file, text};
    }
    SDL_free(text);
}

// How long a watched replay sleeps between looks at its clock and the window's events.
constexpr Uint32 kWatchWaitMilliseconds = 1;

// The virtual-key code of the keys the window procedure handles; 0 for every other key, which
// it would ignore and so never reaches the queue. Alt+Enter is the desktop's other fullscreen
// key and arrives as F11.
std::int32_t virtualKey(const SDL_Keysym& key) {
    switch (key.sym) {
        case SDLK_ESCAPE:
            return platform::kKeyEscape;
        case SDLK_F1:
            return platform::kKeyF1;
        case SDLK_F11:
            return platform::kKeyF11;
        case SDLK_RETURN:
            return (key.mod & KMOD_ALT) != 0 ? platform::kKeyF11 : 0;
        default:
            return 0;
    }
}

void postWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            platform::Message size{platform::MessageKind::Size, 0, 0, 0};
            platform::sdl::clientSize(size.width, size.height);
            platform::sdl::deliverMessage(size);
            break;
        }
        case SDL_WINDOWEVENT_FOCUS_LOST:
            platform::sdl::deliverMessage({platform::MessageKind::FocusLost, 0, 0, 0});
            break;
        case SDL_WINDOWEVENT_CLOSE:
            platform::sdl::deliverMessage({platform::MessageKind::Close, 0, 0, 0});
            break;
        default:
            break;
    }
}

// Works off the window's events; true when there was any.
bool drainEvents(SDL_Window* window) {
    SDL_Event event;
    bool any = false;
    while (SDL_PollEvent(&event)) {
        any = true;
        platform::sdl::wantRedraw();
        platform::sdl::feedMenuBar(event);
        platform::sdl::handleInputEvent(event);
        switch (event.type) {
            case SDL_KEYDOWN: {
                // A screenshot is the window's, taken whatever the game is doing; a held F12
                // takes one.
                if (event.key.keysym.sym == SDLK_F12) {
                    if (event.key.repeat == 0) platform::sdl::askForScreenshot();
                    break;
                }
                if (event.key.keysym.sym == SDLK_DELETE && !platform::sdl::textEntryOpen()) {
                    exportStopKey = true;
                }
                // Keys typed into the text-entry dialog are no watching keys.
                if (!platform::sdl::textEntryOpen() &&
                    (platform::sdl::watchKey(event.key.keysym.sym) ||
                     platform::sdl::timelineKey(event.key.keysym.sym))) {
                    break;
                }
                // Key repeats count as key-downs: holding Esc toggles pause at the repeat rate.
                // Esc with a menu or the panel open only closes it, as on any desktop; the
                // other keys reach the game with a menu open too.
                const std::int32_t code = virtualKey(event.key.keysym);
                if (code == platform::kKeyEscape && platform::sdl::menuBarOpen()) {
                    platform::sdl::closeMenuBarMenus();
                } else if (code != 0) {
                    platform::sdl::deliverMessage({platform::MessageKind::KeyDown, code, 0, 0});
                }
                break;
            }
            case SDL_WINDOWEVENT:
                if (event.window.windowID == SDL_GetWindowID(window)) postWindowEvent(event.window);
                break;
            case SDL_DROPFILE:
            case SDL_DROPTEXT:
                keepDrop(event.type == SDL_DROPFILE, event.drop.file);
                break;
            case SDL_QUIT:
                // Only an interrupt or a session ending sends this (the close box is a window
                // event): it closes the window like the close box.
                platform::sdl::deliverMessage({platform::MessageKind::Close, 0, 0, 0});
                break;
            default:
                break;
        }
    }
    return any;
}

}  // namespace

namespace platform {

bool takeExportStopKey() {
    const bool pressed = exportStopKey;
    exportStopKey = false;
    return pressed;
}

bool takeDrop(Drop& drop) {
    if (!dropped) return false;
    dropped = false;
    drop = std::move(firstDrop);
    return true;
}

void pumpEvents() {
    SDL_Window* window = sdl::gameWindow();
    // Deliberate: while a seek plays its passes on, the window's events wait in SDL's queue (for
    // the few milliseconds it takes), so none is taken into a state about to be put aside.
    bool events = window && !platform::playbackCatchingUp() && drainEvents(window);
    // A watched replay waits for its recorded time (or for the end of a pause) here, with the
    // window answering all the while.
    while (sdl::passMustWait()) {
        // Paused or over, a watched replay still shows what the window is asked to show (a
        // menu opening, the line saying it is paused): a held pass draws it again.
        if (events && sdl::passHeldBack()) {
            sdl::beginPass(true);
            return;
        }
        SDL_Delay(kWatchWaitMilliseconds);
        window = sdl::gameWindow();
        events = window && drainEvents(window);
    }
    sdl::beginPass(false);
}

}  // namespace platform
