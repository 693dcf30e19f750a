// One offscreen GL context for the whole test program, current on the main thread.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "platform/offscreen_context.h"

// Mesa unloads its driver before exit, so leak reports from inside it name no module and cannot
// be suppressed by library: leak checking is off for this program (on for every other suite).
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests (CTest's discovery) needs no context.
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    if (!platform::createOffscreenContext(640, 460)) {
        std::fprintf(stderr, "gl_tests: %s\n", platform::offscreenContextError());
        return 1;
    }
    const int result = RUN_ALL_TESTS();
    platform::destroyOffscreenContext();
    return result;
}
