// The trace file of a game run.
#include "replay/game_trace.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "replay/sound_log.h"
#include "replay/trace_writer.h"

namespace {

// The trace file; open from openGameTrace to closeGameTrace.
std::FILE* traceFile = nullptr;

void write(const std::string& line) {
    if (traceFile) std::fwrite(line.data(), 1, line.size(), traceFile);
}

}  // namespace

bool openGameTrace(const std::string& path) {
    traceFile = std::fopen(path.c_str(), "wb");
    if (!traceFile) {
        std::fprintf(stderr, "cycle-arena: cannot write the trace %s: %s\n", path.c_str(),
                     std::strerror(errno));
        return false;
    }
    startSoundLog();
    return true;
}

bool gameTraceOpen() {
    return traceFile != nullptr;
}

void beginTracedPass() {
    clearPassCalls();
}

void traceGamePass(std::int64_t pass, bool rendered) {
    write(passLine(pass, rendered));
}

void stopTracingSounds() {
    stopSoundLog();
}

bool closeGameTrace(std::int32_t exitCode) {
    if (!traceFile) return true;
    write(exitLine(exitCode));
    // A write that failed earlier (a full disk) leaves its mark on the stream; the close
    // flushes the rest.
    const bool failedBefore = std::ferror(traceFile) != 0;
    const int closed = std::fclose(traceFile);
    traceFile = nullptr;
    if (!failedBefore && closed == 0) return true;
    std::fprintf(stderr, "cycle-arena: the trace could not be written whole: %s\n",
                 std::strerror(errno));
    return false;
}
