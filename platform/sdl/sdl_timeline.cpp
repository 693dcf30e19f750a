// The timeline bar: the track, the part known so far, the played part, the rounds' ends with
// their scores and the watching's place; a click or a drag on the track asks for that place.
#include "platform/sdl/sdl_timeline.h"

#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "platform/sdl/sdl_window_state.h"
#include "platform/timeline.h"

namespace {

// The bar's inner margin and the track's height, in pixels.
constexpr float kMargin = 6.0f;
constexpr float kTrackHeight = 10.0f;

// Colours (RGBA): the track, the part not known yet, the played part, the marks, the place.
constexpr ImU32 kTrackColour = IM_COL32(70, 70, 80, 255);
constexpr ImU32 kUnknownColour = IM_COL32(40, 40, 45, 255);
constexpr ImU32 kPlayedColour = IM_COL32(90, 150, 230, 255);
constexpr ImU32 kMarkColour = IM_COL32(250, 210, 80, 255);
constexpr ImU32 kPlaceColour = IM_COL32(255, 255, 255, 255);

// The timeline shown and the request not yet taken. Set by showTimeline and hideTimeline;
// the request by the drawing and the keys, taken by takeTimelineRequest.
struct ShownTimeline {
    bool shown = false;
    platform::Timeline timeline;
    platform::TimelineRequest request{platform::TimelineAsk::None, 0};
    std::int64_t dragged = -1;  // the place the current drag last asked for
};
ShownTimeline shown;

void ask(platform::TimelineAsk what, std::int64_t position = 0) {
    shown.request = {what, position};
}

// The share of the track the known part takes while the replay's length is not known yet: the
// rest stands for what is still to be looked through.
constexpr float kKnownShare = 0.9f;

// The track's geometry: where it starts, how wide it is, and how wide its part up to the
// timeline's length is.
struct Track {
    float left;
    float width;
    float known;
};

// The timeline's place under the pointer's x; past the known part, places beyond the length.
std::int64_t placeAt(float x, const Track& track) {
    const float fraction =
        std::clamp((x - track.left) / track.known, 0.0f, track.width / track.known);
    return static_cast<std::int64_t>(std::lround(fraction * shown.timeline.length));
}

float xOf(std::int64_t position, const Track& track) {
    if (shown.timeline.length <= 0) return track.left;
    return track.left +
           track.known * static_cast<float>(position) / static_cast<float>(shown.timeline.length);
}

}  // namespace

namespace platform::sdl {

void drawTimeline() {
    if (!shown.shown) return;
    const platform::Timeline& t = shown.timeline;
    const ImGuiIO& io = ImGui::GetIO();
    const float lineHeight = ImGui::GetTextLineHeightWithSpacing();
    // A line for the marks' scores, the track, a line for the time and keys.
    const float height = 2.0f * kMargin + 2.0f * lineHeight + kTrackHeight + kMargin;
    ImGui::SetNextWindowPos(ImVec2(0.0f, io.DisplaySize.y - height), ImGuiCond_Always);
    ImGui::SetNextWindowSize(ImVec2(io.DisplaySize.x, height), ImGuiCond_Always);
    ImGui::SetNextWindowBgAlpha(0.6f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(kMargin, kMargin));
    const ImGuiWindowFlags flags =
        ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
        ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoBringToFrontOnFocus;
    if (ImGui::Begin("##timeline", nullptr, flags)) {
        ImDrawList* draw = ImGui::GetWindowDrawList();
        const ImVec2 origin = ImGui::GetCursorScreenPos();
        const float width = std::max(ImGui::GetContentRegionAvail().x, 1.0f);
        const Track track{origin.x, width, t.lengthKnown ? width : width * kKnownShare};
        const float top = origin.y + lineHeight;
        const float bottom = top + kTrackHeight;
        ImGui::SetCursorScreenPos(ImVec2(origin.x, top));
        ImGui::InvisibleButton("##track", ImVec2(width, kTrackHeight));
        if (ImGui::IsItemActive()) {
            const std::int64_t place = placeAt(io.MousePos.x, track);
            if (place != shown.dragged) ask(platform::TimelineAsk::SeekTo, place);
            shown.dragged = place;
        } else {
            shown.dragged = -1;
        }
        draw->AddRectFilled(ImVec2(origin.x, top), ImVec2(origin.x + width, bottom),
                            kUnknownColour);
        draw->AddRectFilled(ImVec2(origin.x, top), ImVec2(origin.x + track.known, bottom),
                            kTrackColour);
        const float place = xOf(t.position, track);
        draw->AddRectFilled(ImVec2(origin.x, top), ImVec2(place, bottom), kPlayedColour);
        for (const platform::TimelineMark& mark : t.marks) {
            const float x = xOf(mark.position, track);
            const float textWidth = ImGui::CalcTextSize(mark.text.c_str()).x;
            draw->AddText(
                ImVec2(std::clamp(x - textWidth / 2.0f, origin.x, origin.x + width - textWidth),
                       origin.y),
                kMarkColour, mark.text.c_str());
            draw->AddLine(ImVec2(x, top - 2.0f), ImVec2(x, bottom + 2.0f), kMarkColour, 2.0f);
        }
        draw->AddRectFilled(ImVec2(place - 2.0f, top - 3.0f), ImVec2(place + 2.0f, bottom + 3.0f),
                            kPlaceColour);
        ImGui::SetCursorScreenPos(ImVec2(origin.x, bottom + kMargin));
        ImGui::TextUnformatted(t.time.c_str());
        ImGui::SameLine(0.0f, 4.0f * kMargin);
        ImGui::TextUnformatted(t.keys.c_str());
    }
    ImGui::End();
    ImGui::PopStyleVar();
}

bool timelineKey(std::int32_t sym) {
    if (!shown.shown) return false;
    switch (sym) {
        case SDLK_LEFT:
            ask(platform::TimelineAsk::Back);
            return true;
        case SDLK_RIGHT:
            ask(platform::TimelineAsk::Forward);
            return true;
        case SDLK_HOME:
            ask(platform::TimelineAsk::Start);
            return true;
        case SDLK_END:
            ask(platform::TimelineAsk::End);
            return true;
        case SDLK_t:
            ask(platform::TimelineAsk::TakeOver);
            return true;
        default:
            return false;
    }
}

}  // namespace platform::sdl

namespace platform {

void showTimeline(const Timeline& timeline) {
    if (!shown.shown || shown.timeline.position != timeline.position ||
        shown.timeline.time != timeline.time) {
        sdl::wantRedraw();
    }
    shown.shown = true;
    shown.timeline = timeline;
}

void hideTimeline() {
    if (shown.shown) sdl::wantRedraw();
    shown = {};
}

TimelineRequest takeTimelineRequest() {
    const TimelineRequest request = shown.request;
    shown.request = {TimelineAsk::None, 0};
    return request;
}

}  // namespace platform
