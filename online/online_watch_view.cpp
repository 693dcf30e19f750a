// A watcher's window.
#include "online/online_watch_view.h"

#include <cstdio>

#include "app/frame.h"
#include "app/pause.h"
#include "net/online_session.h"
#include "net/step_sounds.h"
#include "online/online_commands.h"
#include "render/view_layout.h"

// startMatch calls showWatchedMatch once and shows the line it returns; runOnlineFrame then calls
// drawWatchedFrame for each drawn frame, ended or not.
const char* showWatchedMatch() {
    viewLayout.onlyView = kBothViews;
    setOfflineCommands(true, kNoLocalPlayer);
    std::fprintf(stderr, "cycle-arena: the seats are taken: watching the match\n");
    matchCursorToPause();
    return "Watching the match (Esc leaves)";
}

void drawWatchedFrame(bool ended, std::int64_t clockStep) {
    // After the end no step is run here; both views are only drawn again.
    if (!ended) {
        watchOnlineFrame(clockStep, runStep);
        playStepSounds(onlineSession.rollback.nextStep);
        matchCursorToPause();
    }
    drawBothViews();
}
