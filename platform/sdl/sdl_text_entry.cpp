// The text-entry dialog: askText's popup, its field and buttons, and the answer kept for
// takeText.
#include "platform/sdl/sdl_text_entry.h"

#include <SDL.h>
#include <imgui.h>

#include <string>

#include "platform/window.h"

namespace {

// The longest text the field takes, in bytes with its terminating zero: room for a host name
// (at most 253 characters) with its port.
constexpr int kFieldCapacity = 320;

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
