// The text-entry dialog: askText's popup, its field and buttons, and the answer kept for
// takeText.
#include "platform/sdl/sdl_text_entry.h"

#include <SDL.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <string>
#include <vector>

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
    bool refocus = false;  // the field takes the keyboard back at the next drawing
    bool answered = false;
    std::string answer;
    // The rows under the field, and the line shown when there are none; empty: no list at all.
    std::vector<platform::TextChoice> choices;
    std::string emptyRow;
};
TextEntry entry;

// Deliberate: this ImGui reads keys as the state held at each frame's start, so a key pressed
// and let go between two frames (a quick Enter) would never be seen. Its release waits for the
// frame after the one that sees it down. Both from the bar's start to its end.
bool downSinceFrame[SDL_NUM_SCANCODES] = {};
bool upAfterFrame[SDL_NUM_SCANCODES] = {};
static_assert(SDL_NUM_SCANCODES <= sizeof ImGuiIO::KeysDown, "ImGui holds every SDL key");

// Copies `text` into the field, cut to its capacity.
void setField(const std::string& text) {
    const std::string kept = text.substr(0, kFieldCapacity - 1);
    kept.copy(entry.field, kept.size());
    entry.field[kept.size()] = '\0';
}

// The rows under the field; true when one was double-clicked (its text is in the field).
bool drawChoices() {
    if (entry.emptyRow.empty()) return false;
    ImGui::Separator();
    if (entry.choices.empty()) {
        ImGui::TextDisabled("%s", entry.emptyRow.c_str());
        return false;
    }
    bool given = false;
    for (std::size_t i = 0; i < entry.choices.size(); ++i) {
        const platform::TextChoice& c = entry.choices[i];
        ImGui::PushID(static_cast<int>(i));
        const bool chosen = entry.choices[i].text == entry.field;
        // A row chosen keeps the dialog open: by default a selectable closes its popup.
        const ImGuiSelectableFlags flags =
            ImGuiSelectableFlags_AllowDoubleClick | ImGuiSelectableFlags_DontClosePopups;
        if (ImGui::Selectable(c.row.c_str(), chosen, flags)) {
            setField(c.text);
            // Enter gives the row's text, as if typed: the field has the keyboard again.
            entry.refocus = true;
            given = ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left);
        }
        ImGui::PopID();
    }
    return given;
}

void finish(bool ok) {
    entry.open = false;
    entry.opening = false;
    entry.choices.clear();
    entry.emptyRow.clear();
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
    entry.choices.clear();
    entry.emptyRow.clear();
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
    if (entry.opening || entry.refocus) ImGui::SetKeyboardFocusHere();
    entry.opening = false;
    entry.refocus = false;
    const bool entered =
        ImGui::InputText(kFieldLabel, entry.field, sizeof entry.field,
                         ImGuiInputTextFlags_EnterReturnsTrue | ImGuiInputTextFlags_AutoSelectAll);
    const bool picked = drawChoices();
    const bool ok = ImGui::Button("OK");
    ImGui::SameLine();
    const bool cancel = ImGui::Button("Cancel");
    if (entered || ok || picked) {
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
    setField(initialText);
    entry.choices.clear();
    entry.emptyRow.clear();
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

bool textAsked() {
    return entry.open;
}

void offerTextChoices(const std::vector<TextChoice>& choices, const std::string& emptyRow) {
    if (!entry.open) return;
    entry.choices = choices;
    entry.emptyRow = emptyRow;
}

}  // namespace platform
