// The program's start: from the spawn until its event loop first turns,
// against a bare Qt application with a shown main window, started the same
// way (offscreen, fresh per-user folders, one warm-up start each).
#include <benchmark/benchmark.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "BenchSupport.h"

namespace {

std::string freshFolder()
{
    char pattern[] = "/tmp/devuro-startup-XXXXXX";
    const char* made = mkdtemp(pattern);
    return made ? made : "/tmp";
}

void removeFolder(const std::string& folder)
{
    const std::string command = "rm -rf '" + folder + "'";
    (void)!std::system(command.c_str());
}

// Seconds from the spawn until the program reports its first turn; the
// program then ends (asked to with SIGTERM when askToQuit).  Negative when
// it never reported.
double timeToFirstTurn(const char* program, bool askToQuit)
{
    const std::string folder = freshFolder();
    mkdir((folder + "/run").c_str(), 0700);
    int ready[2];
    if (pipe(ready) != 0)
        return -1;
    const auto started = BenchSupport::Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        close(ready[0]);
        setenv("HOME", (folder + "/home").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
        setenv("XDG_DATA_HOME", (folder + "/data").c_str(), 1);
        setenv("XDG_CACHE_HOME", (folder + "/cache").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (folder + "/run").c_str(), 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv("IKZ_TURN_OFF_VEK", "1", 1);
        setenv("IKZ_TEST_READY_FD", std::to_string(ready[1]).c_str(), 1);
        if (!std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr))
            _exit(126);
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(ready[1]);
    pollfd wait{ready[0], POLLIN, 0};
    char line[8] = {};
    const bool reported = poll(&wait, 1, 60000) == 1 && read(ready[0], line, sizeof line) > 0;
    const double spent = BenchSupport::seconds(started);
    close(ready[0]);
    if (askToQuit)
        kill(pid, SIGTERM);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    removeFolder(folder);
    return reported ? spent : -1;
}

void startUp(benchmark::State& state)
{
    // One warm-up start of each fills the caches of the system.
    timeToFirstTurn(DEVURO_PROGRAM, true);
    timeToFirstTurn(BARE_WINDOW_PROBE, false);
    double program = 0, reference = 0;
    int runs = 0;
    for (auto _ : state) {
        const double own = timeToFirstTurn(DEVURO_PROGRAM, true);
        const double bare = timeToFirstTurn(BARE_WINDOW_PROBE, false);
        if (own < 0 || bare < 0) {
            state.SkipWithError("a start did not reach its event loop");
            return;
        }
        state.SetIterationTime(own);
        program += own;
        reference += bare;
        ++runs;
    }
    if (runs == 0)
        return;
    state.counters["program_ms"] = 1000 * program / runs;
    state.counters["bare_window_ms"] = 1000 * reference / runs;
    state.counters["ratio"] = program / reference;
    std::printf("start-up: program %.1f ms, bare window %.1f ms, ratio %.2f (target: at most 300 ms)\n",
                1000 * program / runs, 1000 * reference / runs, program / reference);
}

BENCHMARK(startUp)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
