// One offscreen GL context for the whole test program, current on the main thread.
#include <gtest/gtest.h>

#include "platform/offscreen_context.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (!platform::createOffscreenContext(640, 460)) return 1;
    const int result = RUN_ALL_TESTS();
    platform::destroyOffscreenContext();
    return result;
}
