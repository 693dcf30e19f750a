// The SDL platform's window on SDL's offscreen driver: the menu bar leaves the game's GL state
// alone, events become exactly the messages the window procedure acts on, the cursor follows its
// display count, and the text-entry dialog takes what is typed, gives it at Enter and keeps Esc
// to itself. Choosing items with the mouse is shown under Xvfb (e2e.py).
#include <SDL.h>
#include <SDL_opengl.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/cursor.h"
#include "platform/messages.h"
#include "platform/window.h"

namespace {

using platform::MenuEntry;
using platform::MenuEntryKind;
using platform::Message;
using platform::MessageKind;

constexpr std::int32_t kWidth = 640;
constexpr std::int32_t kHeight = 480;

// A small menu shaped like the game's: a mnemonic, a popup with identical blank lines and a
// separator, a nested popup and a checked item.
const MenuEntry kNested[] = {
    {MenuEntryKind::Item, "Sky Cam", 30, true, nullptr, 0},
};
const MenuEntry kHelp[] = {
    {MenuEntryKind::Item, " ", 11, false, nullptr, 0},
    {MenuEntryKind::Item, " ", 12, false, nullptr, 0},
    {MenuEntryKind::Separator, nullptr, 0, false, nullptr, 0},
    {MenuEntryKind::Popup, "Cameras", 0, false, kNested, 1},
};
const MenuEntry kFile[] = {
    {MenuEntryKind::Item, "E&xit", 2, false, nullptr, 0},
};
const MenuEntry kMenu[] = {
    {MenuEntryKind::Popup, "&File", 0, false, kFile, 1},
    {MenuEntryKind::Popup, "Help", 0, false, kHelp, 4},
};

std::vector<Message> drain() {
    std::vector<Message> messages;
    Message message{};
    while (platform::takeMessage(message)) messages.push_back(message);
    return messages;
}

// Holds SDL's video and GL library for the whole run: the windows of the tests come and go,
// and a GL driver unloaded between them would leave its allocations nameless to the leak
// checker, which then cannot tell them from the game's.
class KeepGlLoaded : public ::testing::Environment {
   public:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
        ASSERT_EQ(SDL_GL_LoadLibrary(nullptr), 0);
    }
};
const ::testing::Environment* const keepGlLoaded =
    ::testing::AddGlobalTestEnvironment(new KeepGlLoaded);

class WindowTest : public ::testing::Test {
   protected:
    void SetUp() override {
        ASSERT_TRUE(platform::createWindow("EventLoop", kWidth, kHeight, kMenu, 2));
        ASSERT_TRUE(platform::createRenderContext({true, 32, 16}));
        startMessages = drain();
    }
    void TearDown() override {
        platform::clipCursor(nullptr);
        platform::destroyWindow();
        drain();
    }

    // Runs a frame's worth of events and one bar drawing.
    void frame() {
        platform::pumpEvents();
        platform::swapBuffers();
    }

    std::vector<Message> startMessages;
};

TEST_F(WindowTest, FirstSizeIsTheClientAreaBelowTheBar) {
    ASSERT_EQ(startMessages.size(), 1u);
    EXPECT_EQ(startMessages[0].kind, MessageKind::Size);
    EXPECT_EQ(startMessages[0].width, kWidth);
    const std::int32_t bar = kHeight - startMessages[0].height;
    EXPECT_GT(bar, 10);
    EXPECT_LT(bar, 40);
    // Drawing the bar finds it as tall as assumed: no second size message.
    frame();
    frame();
    EXPECT_TRUE(drain().empty());
}

// Each piece of state the game's frame sets, read back after the bar is drawn over it.
TEST_F(WindowTest, MenuBarLeavesTheGameGlStateAsItWas) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-1, 1, -1, 1, 1, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(1.0f, 2.0f, 3.0f);
    glMatrixMode(GL_PROJECTION);  // the frame may end in either mode
    glViewport(0, 0, 320, 120);
    glScissor(5, 6, 7, 8);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glEnable(GL_FOG);
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_CULL_FACE);
    glBlendFunc(GL_ONE, GL_ONE);
    glColor4f(0.25f, 0.5f, 0.75f, 1.0f);
    glFrontFace(GL_CW);
    glShadeModel(GL_FLAT);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glEnableClientState(GL_NORMAL_ARRAY);

    struct Reading {
        GLint ints[32];
        GLfloat floats[52];
    };
    auto read = [] {
        Reading r{};
        GLint* i = r.ints;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, i++);
        glGetIntegerv(GL_MATRIX_MODE, i++);
        glGetIntegerv(GL_VIEWPORT, i);
        i += 4;
        glGetIntegerv(GL_SCISSOR_BOX, i);
        i += 4;
        for (GLenum cap : {GL_DEPTH_TEST, GL_LIGHTING, GL_FOG, GL_TEXTURE_2D, GL_BLEND,
                           GL_SCISSOR_TEST, GL_CULL_FACE}) {
            *i++ = glIsEnabled(cap);
        }
        glGetIntegerv(GL_BLEND_SRC, i++);
        glGetIntegerv(GL_BLEND_DST, i++);
        glGetIntegerv(GL_FRONT_FACE, i++);
        glGetIntegerv(GL_SHADE_MODEL, i++);
        glGetIntegerv(GL_POLYGON_MODE, i);
        i += 2;
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, i++);
        glGetIntegerv(GL_UNPACK_ALIGNMENT, i++);
        *i++ = glIsEnabled(GL_NORMAL_ARRAY);
        *i++ = glIsEnabled(GL_VERTEX_ARRAY);
        *i++ = glIsEnabled(GL_COLOR_ARRAY);
        glGetFloatv(GL_CURRENT_COLOR, r.floats);
        glGetFloatv(GL_PROJECTION_MATRIX, r.floats + 4);
        glGetFloatv(GL_MODELVIEW_MATRIX, r.floats + 20);
        glGetFloatv(GL_TEXTURE_MATRIX, r.floats + 36);
        return r;
    };
    const Reading before = read();
    for (int i = 0; i < 3; ++i) platform::swapBuffers();
    const Reading after = read();
    for (int i = 0; i < 32; ++i) EXPECT_EQ(after.ints[i], before.ints[i]) << "int " << i;
    for (int i = 0; i < 52; ++i) EXPECT_EQ(after.floats[i], before.floats[i]) << "float " << i;
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    glDeleteTextures(1, &texture);
}

TEST_F(WindowTest, OnlyTheShellsEventsBecomeMessages) {
    struct Case {
        SDL_Keycode key;
        std::uint32_t type;
        std::uint8_t repeat;
    };
    const Case cases[] = {
        {SDLK_ESCAPE, SDL_KEYDOWN, 0}, {SDLK_ESCAPE, SDL_KEYDOWN, 1}, {SDLK_ESCAPE, SDL_KEYUP, 0},
        {SDLK_a, SDL_KEYDOWN, 0},      {SDLK_COMMA, SDL_KEYDOWN, 0},  {SDLK_F1, SDL_KEYDOWN, 0},
        {SDLK_F2, SDL_KEYDOWN, 0},     {SDLK_SPACE, SDL_KEYDOWN, 1},
    };
    for (const Case& c : cases) {
        SDL_Event event{};
        event.type = c.type;
        event.key.keysym.sym = c.key;
        event.key.repeat = c.repeat;
        SDL_PushEvent(&event);
    }
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    close.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    SDL_PushEvent(&close);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);

    platform::pumpEvents();
    const std::vector<Message> got = drain();
    const std::array<std::pair<MessageKind, std::int32_t>, 5> want{{
        {MessageKind::KeyDown, platform::kKeyEscape},
        {MessageKind::KeyDown, platform::kKeyEscape},
        {MessageKind::KeyDown, platform::kKeyF1},
        {MessageKind::Close, 0},
        {MessageKind::Close, 0},
    }};
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].kind, want[i].first) << i;
        EXPECT_EQ(got[i].code, want[i].second) << i;
    }
}

void pushKey(std::uint32_t type, SDL_Keycode key, SDL_Scancode code) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = code;
    event.key.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    SDL_PushEvent(&event);
}

void pushText(const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    SDL_strlcpy(event.text.text, text, sizeof event.text.text);
    SDL_PushEvent(&event);
}

// Enter pressed and let go between two frames, as a quick typist or xdotool does.
void pushQuickEnter() {
    pushKey(SDL_KEYDOWN, SDLK_RETURN, SDL_SCANCODE_RETURN);
    pushKey(SDL_KEYUP, SDLK_RETURN, SDL_SCANCODE_RETURN);
}

TEST_F(WindowTest, TextEntryTypesOverTheOfferedTextAndEnterGivesIt) {
    std::string text;
    for (const char* typed : {"28761", "[::1]:28762"}) {
        platform::askText("Host Online Game", "Port:", "28760");
        // The dialog opens; at the next frame its field has the keyboard, the offered text
        // selected.
        frame();
        frame();
        pushText(typed);
        frame();
        EXPECT_FALSE(platform::takeText(text)) << "typing is no answer";
        pushQuickEnter();
        frame();
        ASSERT_TRUE(platform::takeText(text)) << typed;
        EXPECT_EQ(text, typed);
        EXPECT_FALSE(platform::takeText(text)) << "an answer is taken once";
        frame();
    }
    EXPECT_TRUE(drain().empty()) << "typing posts no message";
}

TEST_F(WindowTest, EscCancelsTheTextEntryAndReachesNothingElse) {
    platform::askText("Join Online Game", "HOST[:PORT]:", "");
    frame();
    pushText("127.0.0.1");
    pushKey(SDL_KEYDOWN, SDLK_F1, SDL_SCANCODE_F1);
    pushKey(SDL_KEYDOWN, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    frame();
    const std::vector<Message> got = drain();
    ASSERT_EQ(got.size(), 1u) << "F1 reaches the game; Esc only cancels";
    EXPECT_EQ(got[0].kind, MessageKind::KeyDown);
    EXPECT_EQ(got[0].code, platform::kKeyF1);
    pushQuickEnter();
    frame();
    std::string text;
    EXPECT_FALSE(platform::takeText(text)) << "nothing was given";
    pushKey(SDL_KEYDOWN, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    frame();
    ASSERT_EQ(drain().size(), 1u) << "with the dialog gone, Esc is the game's again";
}

TEST_F(WindowTest, ResizePostsTheNewClientSize) {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    SDL_SetWindowSize(window, 500, 300);
    SDL_Event size{};
    size.type = SDL_WINDOWEVENT;
    size.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    size.window.windowID = SDL_GetWindowID(window);
    SDL_PushEvent(&size);
    platform::pumpEvents();
    std::vector<Message> got = drain();
    ASSERT_FALSE(got.empty());
    const Message& last = got.back();
    EXPECT_EQ(last.kind, MessageKind::Size);
    EXPECT_EQ(last.width, 500);
    EXPECT_EQ(last.height, 300 - (kHeight - startMessages[0].height));
}

TEST_F(WindowTest, CursorShownWhileTheCountIsNotNegative) {
    // Start-up adds one; each pause key press then changes the count by two.
    EXPECT_EQ(platform::showCursor(true), 1);
    EXPECT_EQ(platform::showCursor(false), 0);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    EXPECT_EQ(platform::showCursor(false), -1);
    frame();  // the menu bar must not show it again
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    EXPECT_EQ(platform::showCursor(true), 0);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    platform::showCursor(false);
}

TEST_F(WindowTest, WindowRectIsTheWindowsOwnSize) {
    const platform::ScreenRect rect = platform::windowRect();
    EXPECT_EQ(rect.right - rect.left, kWidth);
    EXPECT_EQ(rect.bottom - rect.top, kHeight);
}

TEST_F(WindowTest, PixelFormatIsTrueColourWithoutPalette) {
    const platform::PixelFormatInfo info = platform::describePixelFormat();
    EXPECT_FALSE(info.needsPalette);
    EXPECT_EQ(info.redBits, 8);
    EXPECT_EQ(info.greenBits, 8);
    EXPECT_EQ(info.blueBits, 8);
    GLint depth = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depth);
    EXPECT_EQ(depth, 16);
}

}  // namespace
