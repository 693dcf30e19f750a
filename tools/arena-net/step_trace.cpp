// arena-net's per-step trace line.
#include "step_trace.h"

// Pads the hash to sixteen hex digits with zeros, so equal states give identical text in every
// trace.
void writeStepTrace(std::FILE* trace, std::int64_t step, const Snapshot& after) {
    std::fprintf(trace, "%lld %016llx %d %d\n", static_cast<long long>(step),
                 static_cast<unsigned long long>(snapshotHash(after)), after.game.players[0].score,
                 after.game.players[1].score);
}
