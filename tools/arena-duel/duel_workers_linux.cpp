// The duel's workers as copies of this process (fork), their results back over pipes.
#include <sys/wait.h>
#include <unistd.h>

#include "duel_workers.h"

namespace {

// The number of matches in worker `worker`'s share.
int shareSize(int matches, int worker, int jobs) {
    return worker < matches ? (matches - worker + jobs - 1) / jobs : 0;
}

// Reads a worker's result from its pipe and waits for it; its matches as draws when it failed.
DuelResult collect(int fd, pid_t pid, int share) {
    DuelResult result = {0, 0, share, 0.0, 0, 0};
    DuelResult read = {};
    std::size_t got = 0;
    while (got < sizeof read) {
        const ssize_t n = ::read(fd, reinterpret_cast<char*>(&read) + got, sizeof read - got);
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    int status = 0;
    ::waitpid(pid, &status, 0);
    const bool whole = got == sizeof read && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return whole ? read : result;
}

}  // namespace

DuelResult playInWorkers(DuelDriver first, DuelDriver second, int matches, std::uint64_t seed,
                         int jobs) {
    // Each worker is a copy of this process, game started and all, playing its share; the
    // result comes back as the record itself over a pipe.
    int fds[kMostDuelJobs];
    pid_t pids[kMostDuelJobs];
    int started = 0;
    for (int worker = 0; worker < jobs; ++worker) {
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0) break;
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(pipeEnds[0]);
            const DuelResult share = playShare(first, second, matches, seed, worker, jobs);
            const bool written = ::write(pipeEnds[1], &share, sizeof share) == sizeof share;
            ::_exit(written ? 0 : 1);
        }
        ::close(pipeEnds[1]);
        if (pid < 0) {
            ::close(pipeEnds[0]);
            break;
        }
        fds[started] = pipeEnds[0];
        pids[started++] = pid;
    }
    DuelResult total = {0, 0, 0, 0.0, 0, 0};
    for (int worker = 0; worker < jobs; ++worker) {
        const DuelResult share =
            worker < started ? collect(fds[worker], pids[worker], shareSize(matches, worker, jobs))
                             : playShare(first, second, matches, seed, worker, jobs);
        addDuelResult(total, share);
    }
    return total;
}
