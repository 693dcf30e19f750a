// The mouse on SDL's dummy video driver: motion and wheel summed between reads, the wheel fed
// by the event pump.
#include <gtest/gtest.h>

#include <SDL.h>

#include <limits>

#include "platform/input_source.h"
#include "platform/sdl/sdl_input_events.h"

namespace {

// Builds a wheel event by hand, with the travel in both fields SDL has for it. The cast drops the
// fraction, so -0.5 notches leaves y at 0 and only preciseY carries the half notch.
SDL_Event wheel(float notches, Uint32 direction = SDL_MOUSEWHEEL_NORMAL) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.preciseY = notches;
    event.wheel.y = static_cast<Sint32>(notches);
    event.wheel.direction = direction;
    return event;
}

class SdlMouseTest : public ::testing::Test {
   protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        ASSERT_TRUE(platform::openInput());
    }
    // Undoes the set-up in reverse order, with SDL's video subsystem given back last.
    void TearDown() override {
        platform::closeMouse();
        platform::closeInput();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // Takes one reading and, in doing so, uses up the wheel motion and clicks gathered so far, so
    // two calls in a row can differ. A failed read is reported but doesn't end the test; EXPECT is
    // used because gtest's ASSERT macros can't return a value.
    platform::MouseReading read() {
        platform::MouseReading reading{};
        EXPECT_TRUE(platform::readMouse(reading));
        return reading;
    }
};

TEST_F(SdlMouseTest, AnIdleMouseReadsNoMotionAndNoButtons) {
    platform::MouseReading reading{};
    EXPECT_FALSE(platform::readMouse(reading));
    ASSERT_TRUE(platform::openMouse());
    const platform::MouseReading r = read();
    EXPECT_EQ(r.dx, 0);
    EXPECT_EQ(r.dy, 0);
    EXPECT_EQ(r.dz, 0);
    for (std::uint8_t button : r.buttons) EXPECT_EQ(button, 0);
}

TEST_F(SdlMouseTest, WheelMotionIsSummedUntilTheNextRead) {
    platform::sdl::handleInputEvent(wheel(3));  // before the mouse is open: not counted
    ASSERT_TRUE(platform::openMouse());
    platform::sdl::handleInputEvent(wheel(1));
    platform::sdl::handleInputEvent(wheel(2));
    platform::sdl::handleInputEvent(wheel(-0.5f));
    platform::sdl::handleInputEvent(wheel(1, SDL_MOUSEWHEEL_FLIPPED));
    SDL_Event other{};
    other.type = SDL_KEYDOWN;
    platform::sdl::handleInputEvent(other);
    // A flipped notch counts with its sign reversed and the key event adds nothing: 1 + 2 - 0.5 -
    // 1 = 1.5 notches, at 120 a notch 180.
    EXPECT_EQ(read().dz, (1 + 2 - 1) * 120 - 60);
    EXPECT_EQ(read().dz, 0);
}

// A press and release between two reads (a click shorter than a frame) reads as down once.
TEST_F(SdlMouseTest, AClickBetweenTwoReadsCountsAsHeldForOneRead) {
    ASSERT_TRUE(platform::openMouse());
    const Uint8 sdlButtons[] = {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE,
                                SDL_BUTTON_X1};
    for (int i = 0; i < 4; ++i) {
        SDL_Event event{};
        event.type = SDL_MOUSEBUTTONDOWN;
        event.button.button = sdlButtons[i];
        platform::sdl::handleInputEvent(event);
        event.type = SDL_MOUSEBUTTONUP;
        platform::sdl::handleInputEvent(event);
        // The button is already up again here, so the press shows only if it was remembered from
        // the event.
        const platform::MouseReading clicked = read();
        for (int j = 0; j < 4; ++j) EXPECT_EQ(clicked.buttons[j], i == j ? 0x80 : 0) << i << j;
        EXPECT_EQ(read().buttons[i], 0) << "button " << i << " is up at the next read";
    }
}

TEST_F(SdlMouseTest, AFloodOfWheelMotionStopsAtTheLimit) {
    ASSERT_TRUE(platform::openMouse());
    // One event is worth 1e8 * 120 = 1.2e10, already past the 32-bit limit of about 2.1e9, so the
    // result must be clamped rather than wrap.
    for (int i = 0; i < 4; ++i) platform::sdl::handleInputEvent(wheel(1e8f));
    EXPECT_EQ(read().dz, std::numeric_limits<std::int32_t>::max());
    for (int i = 0; i < 4; ++i) platform::sdl::handleInputEvent(wheel(-1e8f));
    EXPECT_EQ(read().dz, std::numeric_limits<std::int32_t>::min());
}

}  // namespace
