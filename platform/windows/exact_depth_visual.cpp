// On Windows: SDL asks WGL for a pixel format with at least the bits wanted, and sets it as it
// makes the window; a window's pixel format can be set only once. So the game makes the window
// itself, sets the exact format on it, and hands it to SDL, told that it is for OpenGL: SDL's
// own attempt to set a format then leaves the one set here.
#include "platform/sdl/exact_depth_window.h"

// windows.h first: the shell's headers build on it.
#include <windows.h>

#include <cstring>

#include "platform/windows/utf8.h"

namespace {

constexpr wchar_t kClassName[] = L"cycle-arena window";
// The frame of the window: what SDL gives a resizable window.
constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW;

// The window made here, on the format chosen: made by chooseExactDepthVisual, handed to SDL by
// createGameWindow, destroyed by destroyGameWindow after SDL's record of it. Null when SDL makes
// the window itself.
HWND ownWindow = nullptr;
// The window class, registered once for the program's life.
bool classRegistered = false;

// Whether `format` has exactly the buffers the game draws with and nothing more.
bool exactFit(const PIXELFORMATDESCRIPTOR& format, int depthBits, int colourBits,
              bool doubleBuffer) {
    const DWORD needed = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL;
    return (format.dwFlags & needed) == needed &&
           ((format.dwFlags & PFD_DOUBLEBUFFER) != 0) == doubleBuffer &&
           format.iPixelType == PFD_TYPE_RGBA && format.cRedBits == colourBits &&
           format.cGreenBits == colourBits && format.cBlueBits == colourBits &&
           format.cDepthBits == depthBits && format.cStencilBits == 0;
}

// The first of the driver's formats that fits exactly; 0 when there is none. Deliberate: never
// Windows' own generic format (PFD_GENERIC_FORMAT), its software OpenGL 1.1: SDL's choice of a
// driver's deeper format draws better than that.
int exactFormat(HDC dc, int depthBits, int colourBits, bool doubleBuffer) {
    const int count = DescribePixelFormat(dc, 1, sizeof(PIXELFORMATDESCRIPTOR), nullptr);
    for (int index = 1; index <= count; ++index) {
        PIXELFORMATDESCRIPTOR format;
        if (DescribePixelFormat(dc, index, sizeof format, &format) == 0) continue;
        if ((format.dwFlags & PFD_GENERIC_FORMAT) != 0) continue;
        if (exactFit(format, depthBits, colourBits, doubleBuffer)) return index;
    }
    return 0;
}

bool registerClass(HINSTANCE instance) {
    if (classRegistered) return true;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    // A device context of its own, as GL wants and as SDL's own windows have.
    windowClass.style = CS_OWNDC;
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kClassName;
    classRegistered = RegisterClassExW(&windowClass) != 0;
    return classRegistered;
}

void dropOwnWindow() {
    if (ownWindow != nullptr) DestroyWindow(ownWindow);
    ownWindow = nullptr;
}

}  // namespace

namespace platform::sdl {

bool chooseExactDepthVisual(std::int32_t depthBits, std::int32_t colourBits, bool doubleBuffer) {
    dropOwnWindow();
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "windows") != 0) return false;
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    if (!registerClass(instance)) return false;
    ownWindow = CreateWindowExW(0, kClassName, L"", kStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
    if (ownWindow == nullptr) return false;
    const HDC dc = GetDC(ownWindow);
    const int index = exactFormat(dc, depthBits, colourBits, doubleBuffer);
    PIXELFORMATDESCRIPTOR format;
    const bool set = index != 0 && DescribePixelFormat(dc, index, sizeof format, &format) != 0 &&
                     SetPixelFormat(dc, index, &format) != FALSE;
    ReleaseDC(ownWindow, dc);
    if (!set) dropOwnWindow();
    return set;
}

SDL_Window* createGameWindow(const char* title, int width, int height, Uint32 flags) {
    if (ownWindow == nullptr) return SDL_CreateWindow(title, 0, 0, width, height, flags);
    SetWindowTextW(ownWindow, platform::windows::wideFromUtf8(title).c_str());
    // As SDL places a window at (0, 0): its client area there, the frame around it.
    RECT frame{0, 0, width, height};
    AdjustWindowRectEx(&frame, kStyle, FALSE, 0);
    SetWindowPos(ownWindow, nullptr, frame.left, frame.top, frame.right - frame.left,
                 frame.bottom - frame.top, SWP_NOZORDER | SWP_NOACTIVATE);
    SDL_SetHint(SDL_HINT_VIDEO_FOREIGN_WINDOW_OPENGL, "1");
    SDL_Window* window = SDL_CreateWindowFrom(ownWindow);
    SDL_ResetHint(SDL_HINT_VIDEO_FOREIGN_WINDOW_OPENGL);
    if (window == nullptr) {
        dropOwnWindow();
        return nullptr;
    }
    if ((flags & SDL_WINDOW_SHOWN) != 0) SDL_ShowWindow(window);
    return window;
}

void destroyGameWindow(SDL_Window* window) {
    // SDL lets go of a window it did not make without destroying it.
    SDL_DestroyWindow(window);
    dropOwnWindow();
}

}  // namespace platform::sdl
