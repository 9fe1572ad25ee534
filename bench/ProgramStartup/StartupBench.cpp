// The program's start: from the spawn until its event loop first turns,
// against a bare Qt application with a shown main window, started the same
// way (fresh per-user folders, one warm-up start each), in interleaved pairs;
// the figures are medians.  The platform is offscreen unless
// DEVURO_BENCH_QPA names another (xcb under xvfb-run or scripts/xvfb-free,
// as in DEVURO_BENCH_QPA=xcb scripts/xvfb-free ProgramStartupBench).  The
// cache folder lives for the whole run, as a user's does, so that shader
// caches filled by the warm-up serve the later starts.  Each start of the
// program is a user's first (its quick tour opens the web views when the
// platform activates the window at once, as offscreen does) unless
// DEVURO_BENCH_RETURNING_USER is set: the program's folders then also live
// for the run, and the warm-up is the user's first start.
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
#include <vector>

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
double timeToFirstTurn(const char* program, bool askToQuit, const std::string& cache, const std::string& user = "")
{
    const std::string folder = user.empty() ? freshFolder() : user;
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
        setenv("XDG_CACHE_HOME", cache.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (folder + "/run").c_str(), 1);
        const char* platform = std::getenv("DEVURO_BENCH_QPA");
        setenv("QT_QPA_PLATFORM", platform && *platform ? platform : "offscreen", 1);
        setenv("IKZ_TURN_OFF_VEK", "1", 1);
        setenv("IKZ_TEST_NOT_FIRST_RUN", "1", 1);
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
    if (user.empty())
        removeFolder(folder);
    return reported ? spent : -1;
}

void startUp(benchmark::State& state)
{
    // DEVURO_BENCH_PROGRAM starts another build of the program (another
    // branch's, to compare against) in the same way.
    const char* other = std::getenv("DEVURO_BENCH_PROGRAM");
    const char* devuro = other && *other ? other : DEVURO_PROGRAM;
    const std::string cache = freshFolder();
    const char* returning = std::getenv("DEVURO_BENCH_RETURNING_USER");
    const std::string user = returning && *returning ? freshFolder() : std::string();
    // One warm-up start of each fills the caches of the system.
    timeToFirstTurn(devuro, true, cache, user);
    timeToFirstTurn(BARE_WINDOW_PROBE, false, cache);
    std::vector<double> program, reference, ratios;
    for (auto _ : state) {
        const double own = timeToFirstTurn(devuro, true, cache, user);
        const double bare = timeToFirstTurn(BARE_WINDOW_PROBE, false, cache);
        if (own < 0 || bare < 0) {
            state.SkipWithError("a start did not reach its event loop");
            removeFolder(cache);
            if (!user.empty())
                removeFolder(user);
            return;
        }
        state.SetIterationTime(own);
        program.push_back(own);
        reference.push_back(bare);
        ratios.push_back(own / bare);
    }
    removeFolder(cache);
    if (!user.empty())
        removeFolder(user);
    if (program.empty())
        return;
    const double ownMedian = BenchSupport::median(program);
    const double bareMedian = BenchSupport::median(reference);
    state.counters["program_ms"] = 1000 * ownMedian;
    state.counters["bare_window_ms"] = 1000 * bareMedian;
    state.counters["ratio"] = BenchSupport::median(ratios);
    std::printf("start-up: program %.1f ms, bare window %.1f ms, ratio %.2f (medians; target: at most 300 ms)\n",
                1000 * ownMedian, 1000 * bareMedian, BenchSupport::median(ratios));
}

BENCHMARK(startUp)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);

} // namespace

BENCHMARK_MAIN();
