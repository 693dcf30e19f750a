// The model timeline: what the game shows is kept for the tests to read, and their requests are
// handed to the game as the bar and its keys would hand them.
#include "platform/sim/sim_platform.h"
#include "platform/timeline.h"

namespace {

// The model timeline. Set by showTimeline and hideTimeline; the request by askTimeline, taken
// by takeTimelineRequest.
struct ModelTimeline {
    bool shown = false;
    platform::Timeline timeline;
    platform::TimelineRequest request{platform::TimelineAsk::None, 0};
};
ModelTimeline model;

}  // namespace

namespace sim {

const platform::Timeline* shownTimeline() {
    return model.shown ? &model.timeline : nullptr;
}

void askTimeline(const platform::TimelineRequest& request) {
    model.request = request;
}

}  // namespace sim

namespace platform {

void showTimeline(const Timeline& timeline) {
    model.shown = true;
    model.timeline = timeline;
}

void hideTimeline() {
    model.shown = false;
    model.timeline = {};
}

TimelineRequest takeTimelineRequest() {
    if (!model.shown) return {TimelineAsk::None, 0};
    const TimelineRequest request = model.request;
    model.request = {TimelineAsk::None, 0};
    return request;
}

}  // namespace platform
