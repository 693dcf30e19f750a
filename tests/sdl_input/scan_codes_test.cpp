// The keyboard's key codes: SDL scan codes to PC scan codes, and SDL's keyboard state read into
// the 256-byte array the game indexes by them.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <map>
#include <set>
#include <vector>

#include "platform/input_source.h"
#include "platform/sdl/scan_codes.h"

namespace {

struct KeyCase {
    SDL_Scancode scancode;
    std::uint8_t keyCode;
};

// PC set-1 scan codes as a keyboard sends them; 0x80 and up for the keys with an 0xE0 prefix.
constexpr KeyCase kKeyCases[] = {
    // The keys the game reads.
    {SDL_SCANCODE_W, 0x11},
    {SDL_SCANCODE_A, 0x1E},
    {SDL_SCANCODE_S, 0x1F},
    {SDL_SCANCODE_D, 0x20},
    {SDL_SCANCODE_COMMA, 0x33},
    {SDL_SCANCODE_PERIOD, 0x34},
    {SDL_SCANCODE_SPACE, 0x39},
    {SDL_SCANCODE_KP_PLUS, 0x4E},
    // Ends of each row and the odd ones out.
    {SDL_SCANCODE_ESCAPE, 0x01},
    {SDL_SCANCODE_1, 0x02},
    {SDL_SCANCODE_0, 0x0B},
    {SDL_SCANCODE_BACKSPACE, 0x0E},
    {SDL_SCANCODE_TAB, 0x0F},
    {SDL_SCANCODE_Q, 0x10},
    {SDL_SCANCODE_P, 0x19},
    {SDL_SCANCODE_RETURN, 0x1C},
    {SDL_SCANCODE_L, 0x26},
    {SDL_SCANCODE_GRAVE, 0x29},
    {SDL_SCANCODE_BACKSLASH, 0x2B},
    {SDL_SCANCODE_Z, 0x2C},
    {SDL_SCANCODE_M, 0x32},
    {SDL_SCANCODE_SLASH, 0x35},
    {SDL_SCANCODE_CAPSLOCK, 0x3A},
    {SDL_SCANCODE_NONUSBACKSLASH, 0x56},
    // Modifiers, left and right.
    {SDL_SCANCODE_LCTRL, 0x1D},
    {SDL_SCANCODE_LSHIFT, 0x2A},
    {SDL_SCANCODE_RSHIFT, 0x36},
    {SDL_SCANCODE_LALT, 0x38},
    {SDL_SCANCODE_RCTRL, 0x9D},
    {SDL_SCANCODE_RALT, 0xB8},
    {SDL_SCANCODE_LGUI, 0xDB},
    {SDL_SCANCODE_RGUI, 0xDC},
    {SDL_SCANCODE_APPLICATION, 0xDD},
    // Function keys and locks.
    {SDL_SCANCODE_F1, 0x3B},
    {SDL_SCANCODE_F10, 0x44},
    {SDL_SCANCODE_F11, 0x57},
    {SDL_SCANCODE_F12, 0x58},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x45},
    {SDL_SCANCODE_SCROLLLOCK, 0x46},
    {SDL_SCANCODE_PRINTSCREEN, 0xB7},
    {SDL_SCANCODE_PAUSE, 0xC5},
    // The whole keypad.
    {SDL_SCANCODE_KP_DIVIDE, 0xB5},
    {SDL_SCANCODE_KP_MULTIPLY, 0x37},
    {SDL_SCANCODE_KP_MINUS, 0x4A},
    {SDL_SCANCODE_KP_ENTER, 0x9C},
    {SDL_SCANCODE_KP_PERIOD, 0x53},
    {SDL_SCANCODE_KP_0, 0x52},
    {SDL_SCANCODE_KP_1, 0x4F},
    {SDL_SCANCODE_KP_2, 0x50},
    {SDL_SCANCODE_KP_3, 0x51},
    {SDL_SCANCODE_KP_4, 0x4B},
    {SDL_SCANCODE_KP_5, 0x4C},
    {SDL_SCANCODE_KP_6, 0x4D},
    {SDL_SCANCODE_KP_7, 0x47},
    {SDL_SCANCODE_KP_8, 0x48},
    {SDL_SCANCODE_KP_9, 0x49},
    // The editing block and the arrows.
    {SDL_SCANCODE_INSERT, 0xD2},
    {SDL_SCANCODE_DELETE, 0xD3},
    {SDL_SCANCODE_HOME, 0xC7},
    {SDL_SCANCODE_END, 0xCF},
    {SDL_SCANCODE_PAGEUP, 0xC9},
    {SDL_SCANCODE_PAGEDOWN, 0xD1},
    {SDL_SCANCODE_UP, 0xC8},
    {SDL_SCANCODE_LEFT, 0xCB},
    {SDL_SCANCODE_RIGHT, 0xCD},
    {SDL_SCANCODE_DOWN, 0xD0},
};

TEST(ScanCodes, StandardKeysMapToTheirPcScanCodes) {
    for (const KeyCase& c : kKeyCases) {
        EXPECT_EQ(platform::sdl::keyCodeOf(c.scancode), c.keyCode)
            << SDL_GetScancodeName(c.scancode);
    }
}

// Every key of a 105-key keyboard has a place, and no two keys share one except the key left
// of Enter, which is backslash on US and hash on ISO keyboards.
TEST(ScanCodes, EveryStandardKeyHasACodeOfItsOwn) {
    const std::set<SDL_Scancode> kStandardKeys = [] {
        std::set<SDL_Scancode> keys;
        // SDL numbers the keyboard page in usage order: letters to the menu key, then the
        // eight modifiers.
        for (int s = SDL_SCANCODE_A; s <= SDL_SCANCODE_APPLICATION; ++s) {
            keys.insert(static_cast<SDL_Scancode>(s));
        }
        for (int s = SDL_SCANCODE_LCTRL; s <= SDL_SCANCODE_RGUI; ++s) {
            keys.insert(static_cast<SDL_Scancode>(s));
        }
        return keys;
    }();
    for (SDL_Scancode s : kStandardKeys) {
        EXPECT_NE(platform::sdl::keyCodeOf(s), 0) << SDL_GetScancodeName(s);
    }

    std::map<std::uint8_t, std::vector<int>> scancodesOf;
    for (int s = 0; s < SDL_NUM_SCANCODES; ++s) {
        const std::uint8_t code = platform::sdl::keyCodeOf(s);
        if (code != 0) scancodesOf[code].push_back(s);
    }
    for (const auto& [code, scancodes] : scancodesOf) {
        if (code == 0x2B) {
            EXPECT_EQ(scancodes,
                      (std::vector<int>{SDL_SCANCODE_BACKSLASH, SDL_SCANCODE_NONUSHASH}));
        } else {
            EXPECT_EQ(scancodes.size(), 1u) << "key code " << int{code};
        }
    }
}

TEST(ScanCodes, NumbersOutsideSdlsRangeHaveNoCode) {
    EXPECT_EQ(platform::sdl::keyCodeOf(-1), 0);
    EXPECT_EQ(platform::sdl::keyCodeOf(SDL_NUM_SCANCODES), 0);
    EXPECT_EQ(platform::sdl::keyCodeOf(SDL_SCANCODE_UNKNOWN), 0);
}

TEST(ScanCodes, KeysDownInSdlsStateReadAsDownAtTheirCodes) {
    std::uint8_t sdlState[SDL_NUM_SCANCODES] = {};
    sdlState[SDL_SCANCODE_W] = 1;
    sdlState[SDL_SCANCODE_KP_PLUS] = 1;
    sdlState[SDL_SCANCODE_RCTRL] = 0xFF;  // any nonzero byte is down
    sdlState[SDL_SCANCODE_UP] = 1;
    sdlState[SDL_SCANCODE_F13] = 1;  // no place in the array: ignored
    std::uint8_t keys[256];
    std::memset(keys, 0xAA, sizeof keys);  // leftovers are cleared

    platform::sdl::mapKeyboardState(sdlState, SDL_NUM_SCANCODES, keys);

    const std::set<int> kDown = {0x11, 0x4E, 0x9D, 0xC8};
    for (int code = 0; code < 256; ++code) {
        EXPECT_EQ(keys[code], kDown.count(code) ? 0x80 : 0) << "key code " << code;
    }

    // Only the `count` bytes SDL gave are looked at.
    platform::sdl::mapKeyboardState(sdlState, SDL_SCANCODE_UP, keys);
    EXPECT_EQ(keys[0xC8], 0);
    EXPECT_EQ(keys[0x9D], 0);
    EXPECT_EQ(keys[0x11], 0x80);
}

// readKeyboard reads SDL's own keyboard state. SDL offers no public way to press a key
// without a window system, so the test writes into the state array it hands out.
TEST(SdlKeyboard, ReadsTheKeysDownInSdlsKeyboardState) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    std::uint8_t keys[256];
    EXPECT_FALSE(platform::readKeyboard(keys));
    ASSERT_TRUE(platform::openInput());
    ASSERT_TRUE(platform::openKeyboard());

    int count = 0;
    auto* state = const_cast<Uint8*>(SDL_GetKeyboardState(&count));
    ASSERT_GT(count, SDL_SCANCODE_KP_ENTER);
    state[SDL_SCANCODE_COMMA] = 1;
    state[SDL_SCANCODE_KP_ENTER] = 1;
    ASSERT_TRUE(platform::readKeyboard(keys));
    state[SDL_SCANCODE_COMMA] = 0;
    state[SDL_SCANCODE_KP_ENTER] = 0;
    for (int code = 0; code < 256; ++code) {
        EXPECT_EQ(keys[code], code == 0x33 || code == 0x9C ? 0x80 : 0) << "key code " << code;
    }

    platform::closeKeyboard();
    EXPECT_FALSE(platform::readKeyboard(keys));
    platform::closeInput();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
