// The host's watchers.
#include "net/online_watchers.h"

#include <algorithm>

#include "net/link.h"
#include "net/send_message.h"

namespace {

// The run of the history that holds `step` (a step the history holds).
std::vector<HistoryRun>::const_iterator runHolding(const Watchers& watchers, std::int64_t step) {
    // Runs are stored in step order without gaps, so the last run starting at or before `step`
    // holds it. With runs starting at 0, 5 and 9, step 7 finds the run at 9, and the one before
    // it, at 5, is returned. An empty history has no run to step back to.
    const auto after =
        std::upper_bound(watchers.history.begin(), watchers.history.end(), step,
                         [](std::int64_t s, const HistoryRun& run) { return s < run.firstStep; });
    return after - 1;
}

// One message to `w`: the runs from its next step on, through `lastStep` at most.
void sendRuns(const Watchers& watchers, Watcher& w, std::int64_t lastStep) {
    // The message may stop short of `lastStep` when its runs are used up, so `sentThrough` moves
    // by the steps it really carries and feedWatcher's loop sends the remainder.
    const Message m = watchedInputsFrom(watchers, w.sentThrough + 1, lastStep);
    w.sentThrough += watchedSteps(m);
    sendMessage(w.peer, LinkChannel::Control, m);
}

void feedWatcher(const Watchers& watchers, Watcher& w, bool matchOver, std::uint32_t now) {
    const std::int64_t last = watchers.historySteps - 1;
    for (;;) {
        // The window moves only with the watcher's acknowledgements: with none yet (-1) and 5000
        // steps recorded, the limit is step 1199.
        const std::int64_t limit = std::min(last, w.ranThrough + kWatchAheadSteps);
        const std::int64_t due = limit - w.sentThrough;
        if (due <= 0) break;
        // A short message waits for more steps, but not for long; once the match is over no
        // more come.
        if (!matchOver && due < kWatchBatchSteps && now - w.lastSentAt < kWatchBatchMilliseconds) {
            break;
        }
        sendRuns(watchers, w, limit);
        // Within this call the elapsed time is now zero, so while the match runs a remainder under
        // kWatchBatchSteps is left for a later call.
        w.lastSentAt = now;
    }
    // False while the window still holds steps back, so the Quit follows the last inputs. An empty
    // history meets it at once, -1 on both sides.
    if (matchOver && w.sentThrough == last) {
        Message quit{};
        quit.kind = MessageKind::Quit;
        // The watcher leaves once it has shown the rest: a connection ended here might go before
        // the rest is delivered.
        sendMessage(w.peer, LinkChannel::Control, quit);
        w.toldOver = true;
    }
}

}  // namespace

Message watchedInputsFrom(const Watchers& watchers, std::int64_t firstStep, std::int64_t lastStep) {
    Message m{};
    m.kind = MessageKind::WatchedInputs;
    m.firstStep = firstStep;
    std::int64_t step = firstStep;
    auto run = runHolding(watchers, step);
    while (m.runCount < kMaxWatchedRuns && step <= lastStep) {
        const std::int64_t runEnd = run->firstStep + run->repeat - 1;
        // For a run of steps 10 to 14, with `step` 12 and `lastStep` 20, this takes 3 steps.
        const std::int64_t repeat =
            std::min<std::int64_t>(std::min(runEnd, lastStep) - step + 1, kMaxWatchedRepeat);
        m.runs[m.runCount] = {{run->inputs[0], run->inputs[1]}, static_cast<std::int32_t>(repeat)};
        m.runCount += 1;
        step += repeat;
        // A run longer than kMaxWatchedRepeat is not finished yet and continues in the message's
        // next entry.
        if (step > runEnd) ++run;
    }
    return m;
}

void clearWatchers(Watchers& watchers) {
    for (Watcher& w : watchers.places) w = {-1, false, -1, -1, 0, 0, false};
    watchers.history.clear();
    watchers.historySteps = 0;
}

bool admitWatcher(Watchers& watchers, std::int32_t peer) {
    for (Watcher& w : watchers.places) {
        if (w.peer >= 0) continue;
        // `started` stays false here, so feedWatchers and tellWatchers pass this place over until
        // it is set.
        w = {peer, false, -1, -1, linkMilliseconds(), 0, false};
        return true;
    }
    return false;
}

Watcher* watcherOf(Watchers& watchers, std::int32_t peer) {
    for (Watcher& w : watchers.places) {
        // Free places hold -1, so without the sign check a lookup of -1 would return one of them.
        if (peer >= 0 && w.peer == peer) return &w;
    }
    return nullptr;
}

void forgetWatcher(Watchers& watchers, std::int32_t peer) {
    if (Watcher* w = watcherOf(watchers, peer)) w->peer = -1;
}

std::int32_t watcherCount(const Watchers& watchers) {
    return static_cast<std::int32_t>(std::count_if(std::begin(watchers.places),
                                                   std::end(watchers.places),
                                                   [](const Watcher& w) { return w.peer >= 0; }));
}

void recordWatchedStep(Watchers& watchers, const StepInput (&inputs)[2]) {
    std::vector<HistoryRun>& history = watchers.history;
    // Inputs A, A, B become a run of 2 from step 0 and a run of 1 from step 2.
    if (!history.empty() && sameInput(history.back().inputs[0], inputs[0]) &&
        sameInput(history.back().inputs[1], inputs[1])) {
        history.back().repeat += 1;
    } else {
        history.push_back({{inputs[0], inputs[1]}, watchers.historySteps, 1});
    }
    watchers.historySteps += 1;
}

bool plausibleWatcherMessage(const Message& m, const Watcher& w) {
    switch (m.kind) {
        case MessageKind::WatchAck:
            // Acknowledging unsent steps counts as damage; otherwise it would push the sending
            // window past what the watcher was given.
            return m.step <= w.sentThrough;
        case MessageKind::Hello:
        case MessageKind::Refusal:
        case MessageKind::Quit:
            return true;
        default:
            return false;
    }
}

WatcherPacket takeWatcherPacket(Watchers& watchers, Watcher& w, const std::uint8_t* bytes,
                                std::size_t size, std::int32_t malformedLimit) {
    Message m;
    if (readMessage(bytes, size, m) && plausibleWatcherMessage(m, w)) {
        if (m.kind == MessageKind::WatchAck) {
            // An older acknowledgement must not pull the window back.
            w.ranThrough = std::max(w.ranThrough, m.step);
        } else if (m.kind == MessageKind::Quit || m.kind == MessageKind::Refusal) {
            dropLinkPeer(w.peer);
            forgetWatcher(watchers, w.peer);
        }
        return WatcherPacket::Taken;
    }
    w.malformed += 1;
    // With a limit of 20, the 19th bad packet is still only counted and the 20th cuts the watcher
    // off.
    if (w.malformed < malformedLimit) return WatcherPacket::Damaged;
    cutLinkPeer(w.peer);
    forgetWatcher(watchers, w.peer);
    return WatcherPacket::CutOff;
}

void feedWatchers(Watchers& watchers, bool matchOver) {
    const std::uint32_t now = linkMilliseconds();
    for (Watcher& w : watchers.places) {
        if (w.peer >= 0 && w.started && !w.toldOver) feedWatcher(watchers, w, matchOver, now);
    }
}

void tellWatchers(const Watchers& watchers, const Message& m) {
    for (const Watcher& w : watchers.places) {
        if (w.peer >= 0 && w.started && !w.toldOver) sendMessage(w.peer, LinkChannel::Control, m);
    }
}

bool watchersCaughtUp(const Watchers& watchers) {
    return std::all_of(
        std::begin(watchers.places), std::end(watchers.places), [&](const Watcher& w) {
            // Watchers not yet started hold nothing up, and with an empty history -1 equals -1.
            return w.peer < 0 || !w.started || w.ranThrough == watchers.historySteps - 1;
        });
}
