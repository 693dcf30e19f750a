// Runs the real arena-sim binary through the shell, with the scenario in a temporary file.
#include "arena_sim_run.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A temporary file of its own, removed with the object.
struct TempFile {
    explicit TempFile(const char* prefix) : path(std::string("/tmp/") + prefix + "XXXXXX") {
        close(mkstemp(path.data()));
    }
    ~TempFile() { std::remove(path.c_str()); }
    std::string path;
};

// Runs arena-sim on `scenario` with its stdout sent as `destination` says; the status and
// stderr go into `trace`.
void run(const std::string& scenario, const std::string& destination, Trace& trace,
         const std::string& options = "") {
    const TempFile input("arena-sim-in"), errors("arena-sim-err"), status("arena-sim-status");
    std::ofstream(input.path) << scenario;
    // The status is written from inside the group, so that it is arena-sim's also in a pipe.
    const std::string command = "{ " + std::string(ARENA_SIM_PATH) + " " + options + " < " +
                                input.path + " 2> " + errors.path + "; echo $? > " + status.path +
                                "; } " + destination;
    if (std::system(command.c_str()) == -1) return;
    std::istringstream(readAll(status.path)) >> trace.status;
    trace.errors = readAll(errors.path);
}

}  // namespace

Trace runArenaSim(const std::string& scenario, const std::string& options) {
    const TempFile output("arena-sim-out");
    Trace trace;
    run(scenario, "> " + output.path, trace, options);
    trace.output = readAll(output.path);
    std::stringstream out(trace.output);
    for (std::string line; std::getline(out, line);) {
        trace.lines.push_back(line);
        const nlohmann::json value = nlohmann::json::parse(line);
        if (value.contains("pass")) {
            trace.passes.push_back(value);
        } else {
            trace.closing = value;
        }
    }
    return trace;
}

Trace runArenaSimInto(const std::string& scenario, const std::string& destination) {
    Trace trace;
    run(scenario, destination, trace);
    return trace;
}
