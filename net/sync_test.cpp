// The sync test's rollbacks and its field-by-field comparison.
#include "net/sync_test.h"

#include <algorithm>
#include <bit>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <vector>

#include "game/game_state.h"
#include "net/snapshot_fields.h"

namespace {

// One field's value: its bits for the comparison and its kind for the text.
enum class Kind : std::uint8_t { Float, Bool, Int32, Int64 };
struct FieldValue {
    FieldPlace place;
    std::uint64_t bits;
    Kind kind;
};

FieldValue valueOf(const FieldPlace& place, float v) {
    return {place, std::bit_cast<std::uint32_t>(v), Kind::Float};
}
FieldValue valueOf(const FieldPlace& place, bool v) {
    return {place, v ? 1u : 0u, Kind::Bool};
}
FieldValue valueOf(const FieldPlace& place, std::int32_t v) {
    return {place, static_cast<std::uint32_t>(v), Kind::Int32};
}
FieldValue valueOf(const FieldPlace& place, std::int64_t v) {
    return {place, static_cast<std::uint64_t>(v), Kind::Int64};
}

std::string textOf(const FieldValue& f) {
    char text[32];
    switch (f.kind) {
        case Kind::Float:
            std::snprintf(
                text, sizeof text, "%.9g",
                static_cast<double>(std::bit_cast<float>(static_cast<std::uint32_t>(f.bits))));
            break;
        case Kind::Bool:
            std::snprintf(text, sizeof text, "%s", f.bits != 0 ? "true" : "false");
            break;
        case Kind::Int32:
            std::snprintf(text, sizeof text, "%" PRId32, static_cast<std::int32_t>(f.bits));
            break;
        case Kind::Int64:
            std::snprintf(text, sizeof text, "%" PRId64, static_cast<std::int64_t>(f.bits));
            break;
    }
    return text;
}

// The fields of `s` into `fields`, whose room is kept from one call to the next.
void fieldsOf(const Snapshot& s, std::vector<FieldValue>& fields) {
    fields.clear();
    visitMatchFields(s, [&fields](const FieldPlace& place, const auto& value) {
        fields.push_back(valueOf(place, value));
    });
}

// "players[0].trail.startX[5]", "sounds.roles[2].playing", "step".
std::string nameOf(const FieldPlace& place) {
    std::string name = place.player >= 0 ? "players[" + std::to_string(place.player) + "]." : "";
    const char* slot = std::strstr(place.name, "[]");
    if (place.index < 0) return name + place.name;
    const std::string index = "[" + std::to_string(place.index) + "]";
    if (slot == nullptr) return name + place.name + index;
    return name + std::string(place.name, slot) + index + (slot + 2);
}

// The states before each step of the last kRing and after it as the first run left them, by
// step % kRing. Filled by runSyncTest; static: each is a whole game record.
constexpr std::int32_t kRing = kSyncTestMaxDepth + 1;
Snapshot before[kRing];
Snapshot firstAfter[kRing];
Snapshot again;

// The two states' fields as firstDifference lists them: their room is kept from one comparison
// to the next, so a whole test allocates them once.
std::vector<FieldValue> fa, fb;

std::int32_t ringSlot(std::int64_t step) {
    return static_cast<std::int32_t>(step % kRing);
}

void runOne(std::int64_t step, SyncTestInputs inputs, StepRunner run) {
    StepInput in[2];
    inputs(step, in);
    runMatchStep(step, in, run);
}

// Counts what step `step` did between the states `from` and `to` (the first run's).
void countEvents(SyncTestResult& r, const Snapshot& from, const Snapshot& to,
                 const StepInput (&in)[2]) {
    for (int n = 0; n < 2; ++n) {
        const PlayerState& a = from.game.players[n];
        const PlayerState& b = to.game.players[n];
        if (b.trail.headIndex > a.trail.headIndex) r.turns += 1;
        if (b.crashed && !a.crashed) r.crashes += 1;
        if (in[n].pause) r.pauses += 1;
        if (in[n].camera != kCameraKept) r.cameraChoices += 1;
    }
    if (from.game.newRoundRequested && !to.game.newRoundRequested) r.newRounds += 1;
}

}  // namespace

StateDifference firstDifference(const Snapshot& a, const Snapshot& b) {
    fieldsOf(a, fa);
    fieldsOf(b, fb);
    // The fields come in the same order until the first difference: a trail's length is
    // compared before its entries.
    const std::size_t n = std::min(fa.size(), fb.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (fa[i].bits != fb[i].bits) return {nameOf(fa[i].place), textOf(fa[i]), textOf(fb[i])};
    }
    return {};
}

SyncTestResult runSyncTest(std::int64_t steps, std::int32_t depth, SyncTestInputs inputs,
                           StepRunner run) {
    SyncTestResult r{};
    r.failedStep = -1;
    depth = std::clamp(depth, 1, kSyncTestMaxDepth);
    for (std::int64_t step = 0; step < steps; ++step) {
        Snapshot& start = before[ringSlot(step)];
        saveSnapshot(start);
        StepInput in[2];
        inputs(step, in);
        runMatchStep(step, in, run);
        saveSnapshot(firstAfter[ringSlot(step)]);
        countEvents(r, start, firstAfter[ringSlot(step)], in);
        r.stepsRun += 1;
        const std::int64_t from = std::max<std::int64_t>(0, step - depth + 1);
        restoreSnapshot(before[ringSlot(from)]);
        for (std::int64_t t = from; t <= step; ++t) {
            runOne(t, inputs, run);
            r.rerunSteps += 1;
            saveSnapshot(again);
            StateDifference d = firstDifference(firstAfter[ringSlot(t)], again);
            if (!d.field.empty()) {
                r.failedStep = t;
                r.difference = std::move(d);
                return r;
            }
        }
    }
    return r;
}
