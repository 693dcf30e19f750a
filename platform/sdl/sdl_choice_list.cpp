// The popup list of offerChoice (File > Watch Replay...'s rows), drawn with the menu bar.
#include "platform/sdl/sdl_choice_list.h"

#include <imgui.h>

#include <string>
#include <vector>

#include "platform/window.h"

namespace {

// The list offered by offerChoice: shown from the next frame until a row is chosen or the popup
// closed; the chosen row waits for takeChoice.
struct Choice {
    std::string title;
    std::vector<std::string> rows;
    bool opening = false;
    std::int32_t chosen = -1;
};
Choice choice;

// Where the popup stands: below the bar, at the left, so that it never hides the bar.
constexpr float kChoiceLeft = 20.0f;
constexpr float kChoiceTop = 40.0f;

}  // namespace

namespace platform::sdl {

void drawChoiceList() {
    if (choice.opening) {
        ImGui::OpenPopup(choice.title.c_str());
        choice.opening = false;
    }
    ImGui::SetNextWindowPos(ImVec2(kChoiceLeft, kChoiceTop), ImGuiCond_Appearing);
    bool open = true;
    if (!ImGui::BeginPopupModal(choice.title.c_str(), &open, ImGuiWindowFlags_AlwaysAutoResize)) {
        return;
    }
    if (choice.rows.empty()) ImGui::TextUnformatted("(none yet)");
    for (std::size_t i = 0; i < choice.rows.size(); ++i) {
        ImGui::PushID(static_cast<int>(i));
        if (ImGui::Selectable(choice.rows[i].c_str())) {
            choice.chosen = static_cast<std::int32_t>(i);
            ImGui::CloseCurrentPopup();
        }
        ImGui::PopID();
    }
    ImGui::EndPopup();
}

}  // namespace platform::sdl

namespace platform {

void offerChoice(const char* title, const std::vector<std::string>& rows) {
    choice.title = title;
    choice.rows = rows;
    choice.opening = true;
    choice.chosen = -1;
}

bool takeChoice(std::int32_t& row) {
    if (choice.chosen < 0) return false;
    row = choice.chosen;
    choice.chosen = -1;
    return true;
}

}  // namespace platform
