// Start-up and shutdown around the main loop.
#include "app/startup.h"

#include "app/game_init.h"
#include "app/menu.h"
#include "app/window_procedure.h"
#include "platform/cursor.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "render/icon_drawing.h"

namespace {

constexpr const char* kWindowTitle = "EventLoop";

// Outer size of the window in pixels, frame and menu bar included.
constexpr std::int32_t kWindowWidth = 640;
constexpr std::int32_t kWindowHeight = 480;

// Side of the window's icon in pixels: what the desktops show in task bars and switchers.
constexpr std::int32_t kWindowIconSize = 64;

}  // namespace

bool startUp() {
    if (!platform::createWindow(kWindowTitle, kWindowWidth, kWindowHeight, menuBar(),
                                kMenuPopupCount)) {
        return false;
    }
    const IconImage icon = drawIcon(kWindowIconSize);
    platform::setWindowIcon(icon.rgba.data(), icon.size);
    windowProcedure({platform::MessageKind::Create, 0, 0, 0});
    // The window's creation reports its client size; the views need it before the first frame.
    platform::Message message;
    while (platform::takeMessage(message)) windowProcedure(message);
    platform::showCursor(true);
    initGame();
    return true;
}

void shutDown() {
    shutdownGame();
    platform::destroyWindow();
}
