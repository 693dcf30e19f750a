// The text-entry dialog: askText's popup, its field and buttons, and the answer kept for
// takeText.
#include "platform/sdl/sdl_text_entry.h"

#include <SDL.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <string>

#include "platform/window.h"

namespace {

// The field's bytes: the longest text with its terminating zero.
constexpr std::size_t kFieldCapacity = platform::kLongestAskedText + 1;

// The field's label: hidden ("##"), so the prompt above it is all that shows.
constexpr const char* kFieldLabel = "##text";

// The dialog. Set by askText; the drawing moves it from opening to open and to answered or
// closed; takeText hands the answer on once.
struct TextEntry {
    std::string title;
    std::string prompt;
    char field[kFieldCapacity] = {};
    bool open = false;     // asked, neither given nor cancelled
    bool opening = false;  // the popup opens, and the field takes the keyboard, at the next drawing
    bool answered = false;
    std::string answer;
};
TextEntry entry;

// Deliberate: this ImGui reads keys as the state held at each frame's start, so a key pressed
// and let go between two frames (a quick Enter) would never be seen. Its release waits for the
// frame after the one that sees it down. Both from the bar's start to its end.
bool downSinceFrame[SDL_NUM_SCANCODES] = {};
bool upAfterFrame[SDL_NUM_SCANCODES] = {};
static_assert(SDL_NUM_SCANCODES <= sizeof ImGuiIO::KeysDown, "ImGui holds every SDL key");

void finish(bool ok) {
    entry.open = false;
    entry.opening = false;
    entry.answered = ok;
    entry.answer = ok ? entry.field : "";
    ImGui::CloseCurrentPopup();
}

}  // namespace

namespace platform::sdl {

bool textEntryOpen() {
    return entry.open;
}

void cancelTextEntry() {
    entry.open = false;
    entry.opening = false;
}

void feedTextEntry(const SDL_Event& event) {
    if (event.type == SDL_KEYUP) {
        const SDL_Scancode key = event.key.keysym.scancode;
        if (key < SDL_NUM_SCANCODES && downSinceFrame[key]) {
            upAfterFrame[key] = true;
            return;
        }
        ImGui_ImplSDL2_ProcessEvent(&event);
        return;
    }
    if (!entry.open) return;
    if (event.type == SDL_KEYDOWN && event.key.keysym.scancode < SDL_NUM_SCANCODES) {
        downSinceFrame[event.key.keysym.scancode] = true;
    }
    ImGui_ImplSDL2_ProcessEvent(&event);
}

void releaseTypedKeys() {
    ImGuiIO& io = ImGui::GetIO();
    bool released = false;
    for (int key = 0; key < SDL_NUM_SCANCODES; ++key) {
        if (upAfterFrame[key]) {
            io.KeysDown[key] = false;
            released = true;
        }
        upAfterFrame[key] = false;
        downSinceFrame[key] = false;
    }
    if (!released) return;
    // A held-back Shift, Ctrl or Alt is let go too.
    const SDL_Keymod modifiers = SDL_GetModState();
    io.KeyShift = (modifiers & KMOD_SHIFT) != 0;
    io.KeyCtrl = (modifiers & KMOD_CTRL) != 0;
    io.KeyAlt = (modifiers & KMOD_ALT) != 0;
    io.KeySuper = (modifiers & KMOD_GUI) != 0;
}

void drawTextEntry() {
    if (!entry.open) return;
    if (entry.opening) {
        ImGui::OpenPopup(entry.title.c_str());
        // Typed characters arrive as text events only while SDL's text input is on.
        SDL_StartTextInput();
    }
    const ImGuiIO& io = ImGui::GetIO();
    ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x / 2.0f, io.DisplaySize.y / 2.0f),
                            ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
    bool keep = true;
    if (!ImGui::BeginPopupModal(entry.title.c_str(), &keep, ImGuiWindowFlags_AlwaysAutoResize)) {
        // The close box, or the bar closing every popup: the same as Cancel.
        cancelTextEntry();
        return;
    }
    ImGui::TextUnformatted(entry.prompt.c_str());
    if (entry.opening) ImGui::SetKeyboardFocusHere();
    entry.opening = false;
    const bool entered =
        ImGui::InputText(kFieldLabel, entry.field, sizeof entry.field,
                         ImGuiInputTextFlags_EnterReturnsTrue | ImGuiInputTextFlags_AutoSelectAll);
    const bool ok = ImGui::Button("OK");
    ImGui::SameLine();
    const bool cancel = ImGui::Button("Cancel");
    if (entered || ok) {
        finish(true);
    } else if (cancel) {
        finish(false);
    }
    ImGui::EndPopup();
}

}  // namespace platform::sdl

namespace platform {

void askText(const char* title, const char* prompt, const std::string& initialText) {
    entry.title = title;
    entry.prompt = prompt;
    const std::string kept = initialText.substr(0, kFieldCapacity - 1);
    kept.copy(entry.field, kept.size());
    entry.field[kept.size()] = '\0';
    entry.open = true;
    entry.opening = true;
    entry.answered = false;
    entry.answer.clear();
}

bool takeText(std::string& text) {
    if (!entry.answered) return false;
    text = entry.answer;
    entry.answered = false;
    return true;
}

}  // namespace platform
