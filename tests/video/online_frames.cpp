// online-frames: the pictures of an online match's replay drawn step by step, the match played
// on without the watching's clock, for the export's frames to be compared with:
//
//   online-frames REPLAY DIR WIDTHxHEIGHT STEP...
//
// writes DIR/pass-NNNNNN.png, the both views after step NNNNNN, for each STEP (ascending).
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "app/frame.h"
#include "app/main_loop.h"
#include "app/shell_state.h"
#include "app/startup.h"
#include "platform/sim/sim_platform.h"
#include "platform/window.h"
#include "replay/online_replay_play.h"
#include "tools/arena-sim/pass_images.h"
#include "tools/arena-sim/scripted_run.h"

namespace {

int usage() {
    std::fputs("usage: online-frames REPLAY DIR WIDTHxHEIGHT STEP...\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) return usage();
    ScenarioHeader header;
    if (std::sscanf(argv[3], "%dx%d", &header.clientWidth, &header.clientHeight) != 2) {
        return usage();
    }
    std::set<std::int64_t> wanted;
    for (int n = 4; n < argc; ++n) wanted.insert(std::atoll(argv[n]));
    setUpScriptedPlatform(header);
    sim::setRenderMode(true);
    shellState.drawing = true;
    if (!startUp() || !shellState.renderContext) {
        std::fputs("online-frames: the game did not start with GL\n", stderr);
        return 1;
    }
    // The start-up's size message: the views take the pictures' size.
    mainLoopPass();
    std::string said;
    if (!openOnlineReplay(argv[1], said)) {
        std::fprintf(stderr, "online-frames: %s\n", said.c_str());
        return 1;
    }
    startOnlineReplayMatch();
    makeImageFolder(argv[2]);
    std::string message;
    for (std::int64_t step = 0; !wanted.empty(); ++step) {
        if (wanted.count(step) != 0) {
            drawBothViews();
            platform::swapBuffers();
            writePassImage(argv[2], step);
            wanted.erase(step);
        }
        if (!wanted.empty() && playOnlineReplayStep(runStep, message) != ReplayStep::Ran) {
            std::fprintf(stderr, "online-frames: the replay ends at step %lld: %s\n",
                         static_cast<long long>(step), message.c_str());
            return 1;
        }
    }
    closeOnlineReplay();
    shutDown();
    return 0;
}
