// The export program started beside the game: exec'd in its place for the command line, or
// spawned with its stderr on a pipe for the window, whose "export: N%" lines are its progress.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "video/export_launch.h"

extern char** environ;

namespace {

// The export program's name, in the game's own folder.
constexpr const char* kExportProgram = "arena-export";

// Exit status the export program ends with when it was cancelled.
constexpr int kCancelledStatus = 3;

// The status for an export that could not be started.
constexpr int kCannotStart = 1;

// What the progress lines start with.
constexpr const char* kProgressPrefix = "export: ";
// What the export program's other lines start with.
constexpr const char* kMessagePrefix = "cycle-arena: ";

std::string exportProgram() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return (self.parent_path() / kExportProgram).string();
}

std::vector<char*> argumentVector(std::vector<std::string>& arguments) {
    std::vector<char*> pointers;
    for (std::string& argument : arguments) pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    return pointers;
}

// The export beside the window: started by startExportJob, read by pollExportJob until it has
// ended and been waited for.
struct RunningExport {
    pid_t pid = -1;
    int output = -1;       // the read end of its stderr
    std::string pending;   // what it wrote after its last whole line
    std::string lastLine;  // its last line that was not progress: why it failed
    std::string videoPath;
    bool cancelled = false;
};

RunningExport running;
ExportJob job;

void takeLine(const std::string& line) {
    if (line.rfind(kProgressPrefix, 0) == 0) {
        job.share = std::atof(line.c_str() + std::strlen(kProgressPrefix)) / 100.0;
    } else if (line.rfind(kMessagePrefix, 0) == 0) {
        running.lastLine = line.substr(std::strlen(kMessagePrefix));
    } else if (!line.empty()) {
        running.lastLine = line;
    }
}

void readOutput() {
    char bytes[512];
    for (;;) {
        const ssize_t got = read(running.output, bytes, sizeof bytes);
        if (got <= 0) return;
        running.pending.append(bytes, static_cast<std::size_t>(got));
        for (std::size_t end; (end = running.pending.find('\n')) != std::string::npos;) {
            takeLine(running.pending.substr(0, end));
            running.pending.erase(0, end + 1);
        }
    }
}

void endJob(int status) {
    readOutput();
    close(running.output);
    job.running = false;
    job.ended = true;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        job.result = "Video written to " + running.videoPath;
    } else if (running.cancelled ||
               (WIFEXITED(status) && WEXITSTATUS(status) == kCancelledStatus)) {
        job.result = "Video export cancelled; nothing was written";
    } else {
        job.result = "Video export failed: " + (running.lastLine.empty()
                                                    ? std::string("the export program stopped")
                                                    : running.lastLine);
    }
    running = RunningExport{};
}

}  // namespace

int runExportCommand(const std::vector<std::string>& arguments) {
    std::vector<std::string> command{exportProgram()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv = argumentVector(command);
    execv(argv[0], argv.data());
    std::fprintf(stderr, "cycle-arena: cannot start the video export %s: %s\n", argv[0],
                 std::strerror(errno));
    return kCannotStart;
}

bool startExportJob(const std::string& replayPath, const std::string& videoPath, std::string& why) {
    if (job.running) {
        why = "A video export is running already";
        return false;
    }
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        why = std::string("cannot start the video export: ") + std::strerror(errno);
        return false;
    }
    std::vector<std::string> command{exportProgram(), replayPath, videoPath};
    std::vector<char*> argv = argumentVector(command);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
    pid_t pid = -1;
    const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (error != 0) {
        close(pipeEnds[0]);
        why = std::string("cannot start the video export: ") + std::strerror(error);
        return false;
    }
    fcntl(pipeEnds[0], F_SETFL, O_NONBLOCK);
    running = RunningExport{pid, pipeEnds[0], {}, {}, videoPath, false};
    job = ExportJob{true, 0.0, false, {}};
    return true;
}

const ExportJob& pollExportJob() {
    if (!job.running) return job;
    readOutput();
    int status = 0;
    if (waitpid(running.pid, &status, WNOHANG) == running.pid) endJob(status);
    return job;
}

void cancelExportJob() {
    if (!job.running) return;
    running.cancelled = true;
    kill(running.pid, SIGTERM);
}
