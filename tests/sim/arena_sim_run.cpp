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

}  // namespace

Trace runArenaSim(const std::string& scenario) {
    char input[] = "/tmp/arena-sim-inXXXXXX";
    char output[] = "/tmp/arena-sim-outXXXXXX";
    char errors[] = "/tmp/arena-sim-errXXXXXX";
    close(mkstemp(input));
    close(mkstemp(output));
    close(mkstemp(errors));
    std::ofstream(input) << scenario;
    const std::string command =
        std::string(ARENA_SIM_PATH) + " < " + input + " > " + output + " 2> " + errors;
    Trace trace;
    const int raw = std::system(command.c_str());
    trace.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    trace.output = readAll(output);
    std::stringstream out(trace.output);
    trace.errors = readAll(errors);
    std::remove(input);
    std::remove(output);
    std::remove(errors);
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
