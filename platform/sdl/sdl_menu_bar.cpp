// The menu bar: the shell's menu data drawn each frame as a Dear ImGui main menu bar over the
// top rows of the window, with the bar's GL drawing fenced off from the game's GL state.
#include "platform/sdl/sdl_menu_bar.h"
#include "platform/sdl/sdl_choice_list.h"
#include "platform/sdl/sdl_menu_font.h"
#include "platform/sdl/sdl_pass_boundary.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <backends/imgui_impl_opengl2.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "platform/messages.h"
#include "platform/sdl/sdl_cursor.h"
#include "platform/sdl/sdl_text_entry.h"
#include "platform/sdl/sdl_timeline.h"
#include "platform/sdl/sdl_window_state.h"

namespace {

// The progress bar's width in the menu bar, pixels: room for its label.
constexpr float kProgressBarWidth = 260.0f;

// ImGui's built-in font, in pixels: the bar is one line of it between two frame paddings.
constexpr float kFontPixels = 13.0f;

// Longest text a label keeps; the longest in the game's menu is under 100 characters.
constexpr int kLabelCapacity = 256;

// The panel's inner margin from the window's edges and the bar, in pixels.
constexpr float kPanelMargin = 8.0f;

// The bar's state. Set by openMenuBar, cleared by closeMenuBar; the panel and the close request
// are changed by the drawing and by closeMenuBarMenus.
const platform::MenuEntry* menuEntries = nullptr;
const platform::MenuEntry* openPanel = nullptr;  // the panel shown, or none
bool closeRequested = false;
// The dialog shown, or none (dialogTitle null): the shell's lines, kept by the shell.
const char* dialogTitle = nullptr;
const platform::DialogLine* dialogLines = nullptr;
std::int32_t dialogLineCount = 0;
std::int32_t menuCount = 0;
std::int32_t barHeight = 0;
bool imguiOpen = false;
bool drawingStarted = false;
char label[kLabelCapacity];
std::string notice;  // shown right of the menus; set by showNotice
// Shown in place of `notice` until SDL's tick `flashEnd`; set by flashNotice, emptied by the
// first drawing after its time.
std::string flash;
Uint64 flashEnd = 0;
// The progress bar left of the notice (which may run past the window's edge): its label and share
// (below 0: the label alone). Set by showProgress.
std::string progressLabel;
float progressShare = -1.0f;

// The text as the window system shows it: a single '&' marks the next letter as the item's
// access key and is not shown, "&&" shows one '&'. Blanks stay exactly as written.
const char* shownText(const char* text) {
    int out = 0;
    for (const char* c = text; *c != '\0' && out < kLabelCapacity - 1; ++c) {
        if (*c == '&') {
            if (c[1] != '&') continue;
            ++c;
        }
        label[out++] = *c;
    }
    label[out] = '\0';
    return label;
}

// Draws `count` entries; every entry gets its own ID so that identical texts (the blank lines
// of the help popup) stay distinct items.
void drawEntries(const platform::MenuEntry* entries, std::int32_t count) {
    for (std::int32_t i = 0; i < count; ++i) {
        const platform::MenuEntry& entry = entries[i];
        ImGui::PushID(i);
        switch (entry.kind) {
            case platform::MenuEntryKind::Separator:
                ImGui::Separator();
                break;
            case platform::MenuEntryKind::Popup:
                if (ImGui::BeginMenu(shownText(entry.text))) {
                    drawEntries(entry.entries, entry.entryCount);
                    ImGui::EndMenu();
                }
                break;
            case platform::MenuEntryKind::Panel:
                if (ImGui::MenuItem(shownText(entry.text), nullptr, openPanel == &entry)) {
                    openPanel = openPanel == &entry ? nullptr : &entry;
                }
                break;
            case platform::MenuEntryKind::Item:
                if (ImGui::MenuItem(shownText(entry.text), nullptr, entry.checked,
                                    !entry.disabled)) {
                    platform::sdl::deliverMessage({platform::MessageKind::Command, entry.id, 0, 0});
                }
                break;
        }
        ImGui::PopID();
    }
}

// Shrinks the open panel's text so that its widest line fits the panel's width: a small window
// shows every column without scrolling sideways. Call inside the panel's window.
void fitPanelWidth() {
    // Measured at the font's own size, whatever the last frame's scale was.
    ImGui::SetWindowFontScale(1.0f);
    float widest = 1.0f;
    for (std::int32_t i = 0; i < openPanel->entryCount; ++i) {
        widest = std::max(widest, ImGui::CalcTextSize(shownText(openPanel->entries[i].text)).x);
    }
    ImGui::SetWindowFontScale(std::min(1.0f, ImGui::GetContentRegionAvail().x / widest));
}

// The open panel below the bar, inside the window: its entries' texts as lines, blanks kept,
// scaled down to fit its width and scrolling down where they do not fit its height. It stays until
// its close box, its menu item or Esc.
void drawPanel() {
    if (openPanel == nullptr) return;
    const ImGuiIO& io = ImGui::GetIO();
    const float top = static_cast<float>(barHeight) + kPanelMargin;
    ImGui::SetNextWindowPos(ImVec2(kPanelMargin, top), ImGuiCond_Always);
    ImGui::SetNextWindowSize(ImVec2(std::max(1.0f, io.DisplaySize.x - 2.0f * kPanelMargin),
                                    std::max(1.0f, io.DisplaySize.y - top - kPanelMargin)),
                             ImGuiCond_Always);
    bool open = true;
    if (ImGui::Begin(shownText(openPanel->text), &open,
                     ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                         ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_AlwaysVerticalScrollbar)) {
        fitPanelWidth();
        for (std::int32_t i = 0; i < openPanel->entryCount; ++i) {
            const platform::MenuEntry& line = openPanel->entries[i];
            if (line.kind == platform::MenuEntryKind::Separator) {
                ImGui::Separator();
            } else {
                ImGui::TextUnformatted(shownText(line.text));
            }
        }
    }
    ImGui::End();
    if (!open) openPanel = nullptr;
}

// The dialog, centred in the window: its plain lines as text, the others as choices.
void drawDialog() {
    if (dialogTitle == nullptr) return;
    const ImGuiIO& io = ImGui::GetIO();
    ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x / 2.0f, io.DisplaySize.y / 2.0f),
                            ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowSizeConstraints(
        ImVec2(0.0f, 0.0f),
        ImVec2(io.DisplaySize.x - 2.0f * kPanelMargin,
               io.DisplaySize.y - static_cast<float>(barHeight) - 2.0f * kPanelMargin));
    bool open = true;
    if (ImGui::Begin(dialogTitle, &open,
                     ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoMove |
                         ImGuiWindowFlags_NoCollapse)) {
        for (std::int32_t i = 0; i < dialogLineCount; ++i) {
            const platform::DialogLine& line = dialogLines[i];
            ImGui::PushID(i);
            if (line.id == 0) {
                ImGui::TextUnformatted(line.text);
            } else if (ImGui::Selectable(line.text)) {
                platform::sdl::deliverMessage({platform::MessageKind::Command, line.id, 0, 0});
            }
            ImGui::PopID();
        }
    }
    ImGui::End();
    if (!open) platform::closeDialog();
}

// Tells the shell the client area changed when the bar turns out taller or shorter than
// assumed (another font), so the game's views never run under it.
void noteBarHeight(float measured) {
    const auto height = static_cast<std::int32_t>(std::lround(measured));
    if (height == barHeight) return;
    barHeight = height;
    platform::Message size{platform::MessageKind::Size, 0, 0, 0};
    platform::sdl::clientSize(size.width, size.height);
    platform::sdl::deliverMessage(size);
}

}  // namespace

namespace platform::sdl {

bool openMenuBar(SDL_Window* window, const MenuEntry* menu, std::int32_t count) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // The game writes no files and owns the cursor's visibility (its display count).
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    ImGui::StyleColorsDark();
    buildMenuFont();
    if (!ImGui_ImplSDL2_InitForOpenGL(window, nullptr)) {
        ImGui::DestroyContext();
        return false;
    }
    menuEntries = menu;
    menuCount = count;
    barHeight = static_cast<std::int32_t>(
        std::lround(kFontPixels + 2.0f * ImGui::GetStyle().FramePadding.y));
    imguiOpen = true;
    return true;
}

void closeMenuBar() {
    if (!imguiOpen) return;
    stopMenuBarDrawing();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    imguiOpen = false;
    menuEntries = nullptr;
    openPanel = nullptr;
    platform::closeDialog();
    cancelTextEntry();
    closeRequested = false;
    menuCount = 0;
    barHeight = 0;
}

std::int32_t menuBarHeight() {
    return barHeight;
}

void startMenuBarDrawing() {
    if (!imguiOpen || drawingStarted) return;
    // The font texture is made at the first bar drawn, after the game's own textures.
    drawingStarted = ImGui_ImplOpenGL2_Init();
}

void stopMenuBarDrawing() {
    if (!drawingStarted) return;
    ImGui_ImplOpenGL2_Shutdown();
    drawingStarted = false;
}

void feedMenuBar(const SDL_Event& event) {
    if (!imguiOpen) return;
    switch (event.type) {
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
            if (!platform::sdl::pointerHeld()) ImGui_ImplSDL2_ProcessEvent(&event);
            break;
        case SDL_WINDOWEVENT:
            ImGui_ImplSDL2_ProcessEvent(&event);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
            feedTextEntry(event);
            break;
        default:
            break;
    }
}

bool menuBarOpen() {
    if (!imguiOpen) return false;
    return openPanel != nullptr || dialogTitle != nullptr || textEntryOpen() ||
           ImGui::GetCurrentContext()->OpenPopupStack.Size > 0;
}

void closeMenuBarMenus() {
    closeRequested = true;
}

void drawMenuBar() {
    if (!drawingStarted) return;
    // Everything the bar's drawing may touch, saved whole and put back as the frame left it.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();

    ImGui_ImplOpenGL2_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    // While play holds the pointer, clicks are turns, not menu choices.
    const bool mouseEnabled = !platform::sdl::pointerHeld();
    if (!mouseEnabled) {
        io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
        for (bool& down : io.MouseDown) down = false;
    } else if (SDL_GetMouseFocus() == platform::sdl::gameWindow()) {
        // The pointer as the window's own events place it: the desktop-wide position the
        // backend reads can lag behind (X servers without raw motion, such as Xvfb).
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        io.MousePos = ImVec2(static_cast<float>(x), static_cast<float>(y));
    }
    ImGui::NewFrame();
    releaseTypedKeys();
    if ((closeRequested || !mouseEnabled) && ImGui::GetCurrentContext()->OpenPopupStack.Size > 0) {
        ImGui::ClosePopupToLevel(0, false);
    }
    if (closeRequested || !mouseEnabled) openPanel = nullptr;
    if (closeRequested || !mouseEnabled) platform::closeDialog();
    if (closeRequested || !mouseEnabled) cancelTextEntry();
    closeRequested = false;
    if (ImGui::BeginMainMenuBar()) {
        noteBarHeight(ImGui::GetWindowSize().y);
        drawEntries(menuEntries, menuCount);
        if (!progressLabel.empty()) {
            ImGui::Separator();
            if (progressShare < 0.0f) {
                ImGui::TextUnformatted(progressLabel.c_str());
            } else {
                ImGui::ProgressBar(progressShare, ImVec2(kProgressBarWidth, 0.0f),
                                   progressLabel.c_str());
            }
        }
        if (!flash.empty() && SDL_GetTicks64() >= flashEnd) flash.clear();
        const std::string& line = flash.empty() ? notice : flash;
        if (!line.empty()) {
            ImGui::Separator();
            ImGui::TextUnformatted(line.c_str());
        }
        ImGui::EndMainMenuBar();
    }
    drawTimeline();
    drawChoiceList();
    drawPanel();
    drawDialog();
    drawTextEntry();
    ImGui::Render();
    ImGui_ImplOpenGL2_RenderDrawData(ImGui::GetDrawData());

    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glPopClientAttrib();
    glPopAttrib();
}

void flashNotice(const std::string& text, std::uint32_t milliseconds) {
    flash = text;
    flashEnd = SDL_GetTicks64() + milliseconds;
    wantRedraw();
}

bool flashOver() {
    return !flash.empty() && SDL_GetTicks64() >= flashEnd;
}

}  // namespace platform::sdl

namespace platform {

void showNotice(const char* text) {
    if (notice != text) sdl::wantRedraw();
    notice = text;
}

void showDialog(const char* title, const DialogLine* lines, std::int32_t count) {
    dialogTitle = title;
    dialogLines = lines;
    dialogLineCount = count;
}

void closeDialog() {
    dialogTitle = nullptr;
    dialogLines = nullptr;
    dialogLineCount = 0;
}

bool dialogShown() {
    return dialogTitle != nullptr;
}

void showProgress(const char* label, float share) {
    if (progressLabel != label || progressShare != share) sdl::wantRedraw();
    progressLabel = label;
    progressShare = share;
}

}  // namespace platform
