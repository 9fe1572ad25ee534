// The crash reporter in the programs that arm it (Programs): the
// counters over runs that close, crash or are killed, the report program's
// arguments, the crash log, allocation-free handling, and SIGTERM and SIGINT
// as an orderly quit.

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "ShellTestSupport.h"
#include "TpFeatureManager.h"
#include "TpMacVEKInfo.h"
#include "TpShellSettings.h"

// Starts probe programs as child processes, lets them close, fault, abort or stop on a signal, and
// judges the crash reporter by what they leave behind: exit status, printed text, the counters
// file, a mark file and a crash folder. A test that wants a report makes a FIFO, passes its name
// in the environment, waits for the probe to end and only then reads the record. Runs within one
// test share a state folder, so the expected counters add up and the order of the runs matters.
// The quit test forks for itself, because it must signal the child while it runs. The last two
// tests start no child and check product information and settings in this process.
extern char** environ;

namespace {

struct ProbeRun
{
    // True for an exit, false for an end by signal, and it decides how status is to be read: the
    // same number could be an exit status or a signal.
    bool exited = false;
    int status = -1; // the exit status, or the signal that ended it
    std::string out;
    std::string err;
};

class CrashReporting : public ShellFolders
{
protected:
    void SetUp() override
    {
        ShellFolders::SetUp();
        // The crash folder's name holds a time of day, so a fixed zone is needed for the exact
        // name that a test expects.
        m_env.push_back(std::make_unique<ScopedEnv>("TZ", "UTC"));
        m_env.push_back(std::make_unique<ScopedEnv>("IKZ_TURN_OFF_VEK", nullptr));
        m_env.push_back(std::make_unique<ScopedEnv>("IKZ_CRASH_REPORT_PROGRAM", nullptr));
        // The probe's clean-up leaves this file. The file's absence shows that the clean-up did
        // not run.
        m_env.push_back(std::make_unique<ScopedEnv>("CRASH_PROBE_MARK", path("mark").c_str()));
    }

    std::string crashFolder() const { return path("state/Brenvik/Inkmoor/8.0/Shared"); }
    std::string counters() const { return readFile("state/Brenvik/Inkmoor/8.0/Shared/VEKConfigure"); }

    // Runs a probe with these arguments and extra environment; its output
    // goes to files, so that a report program it starts cannot hold it.
    ProbeRun run(const std::vector<std::string>& arguments, const std::vector<std::string>& extra = {},
            const std::string& preload = "") const
    {
        // The child's environment is put together here as strings, so this process's own variables
        // stay as they are. Extra entries follow the inherited ones.
        std::vector<std::string> environment;
        for (char** entry = environ; *entry; ++entry)
            environment.push_back(*entry);
        for (const std::string& e : extra)
            environment.push_back(e);
        if (!preload.empty())
            environment.push_back("LD_PRELOAD=" + preload);
#ifdef DEVURO_SANITIZE
        // The program's own handlers stand beside the sanitizer.
        const char* asan = std::getenv("ASAN_OPTIONS");
        environment.push_back(std::string("ASAN_OPTIONS=") + (asan ? asan : "") +
                              ":handle_segv=0:handle_sigbus=0:handle_sigill=0:handle_sigfpe=0:handle_abort=0"
                              ":allow_user_segv_handler=1");
#endif
        // These arrays point into the strings of arguments and environment, so both must be
        // complete by now: a string added later could move the others and leave dangling pointers.
        // Each array ends in a null pointer, as execve requires.
        std::vector<char*> argv, envp;
        for (const std::string& a : arguments)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        for (const std::string& e : environment)
            envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        // Both names are built before the fork, which leaves the child with nothing but system
        // calls to make.
        const std::string out = path("out.txt"), err = path("err.txt");

        fflush(nullptr);
        const pid_t child = fork();
        // Descriptors 1 and 2 are replaced before execve, so the probe and whatever it starts
        // write to the files. O_TRUNC drops the output of an earlier run in the same test.
        if (child == 0) {
            dup2(open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 1);
            dup2(open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 2);
            execve(argv[0], argv.data(), envp.data());
            // Reached only if execve fails. _exit skips the test program's exit handlers, which
            // must not run a second time in the child, and 127 then shows up as the status in the
            // parent.
            _exit(127);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ProbeRun result;
        result.exited = WIFEXITED(status);
        // An exit with 254 gives exited true and 254; an end by SIGALRM gives exited false and the
        // number of SIGALRM. The -1 stands for neither.
        result.status = result.exited ? WEXITSTATUS(status) : WIFSIGNALED(status) ? WTERMSIG(status) : -1;
        result.out = readFile("out.txt");
        result.err = readFile("err.txt");
        return result;
    }

    // The clock argument fixes the times a run adds to the counters: "2,5" adds 2 to UpTime and 5
    // to CalUpTime, whatever time really passed.
    ProbeRun probe(const std::string& mode, const std::string& clock, const std::vector<std::string>& extra = {}) const
    {
        return run({CRASH_PROBE, mode, "--clock=" + clock}, extra);
    }

    // A FIFO for the stand-in report program; reading it waits for the
    // program to write its arguments.
    std::string reportRecord()
    {
        const std::string fifo = path("report.fifo");
        // EXPECT, since an ASSERT returns without a value and so cannot stand in a function that
        // returns a string.
        EXPECT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        return fifo;
    }
    static std::vector<std::string> readRecord(const std::string& fifo)
    {
        // Opening a FIFO for reading blocks until a writer opens it, and the loop ends when the
        // last writer has closed it. Call this only when a report program has been started, or it
        // waits for ever.
        std::ifstream in(fifo);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    std::vector<std::string> reportProgram(const std::string& fifo) const
    {
        return {std::string("IKZ_CRASH_REPORT_PROGRAM=") + REPORT_PROGRAM, "CRASH_REPORT_RECORD=" + fifo};
    }

    static int mode(const std::string& file)
    {
        struct stat info;
        // The mask keeps the permission, set-id and sticky bits and drops the file type. A file
        // that cannot be examined gives -1, which equals no mode.
        return stat(file.c_str(), &info) == 0 ? int(info.st_mode & 07777) : -1;
    }
};

// The counters after a single clean run with the clock "2,5" in an empty state folder.
const char* const kFirstRun = "CrashCount=0\nSessionStartCount=1\nCleanCloseCount=1\nUpTime=2\nCalUpTime=5\n";

TEST_F(CrashReporting, CountsCleanRunsAndAFault)
{
    ProbeRun first = probe("clean", "2,5");
    ASSERT_TRUE(first.exited && first.status == 0) << first.out << first.err;
    EXPECT_EQ(counters(), kFirstRun);
    EXPECT_EQ(mode(crashFolder()), 0700);

    ProbeRun second = probe("clean", "3,7");
    ASSERT_TRUE(second.exited && second.status == 0);
    // Both times are sums over the runs: 2 + 3 = 5 and 5 + 7 = 12.
    EXPECT_EQ(counters(), "CrashCount=0\nSessionStartCount=2\nCleanCloseCount=2\nUpTime=5\nCalUpTime=12\n");

    ProbeRun third = probe("segv", "4,11");
    EXPECT_TRUE(third.exited) << "ended by the handler, not by the signal";
    EXPECT_EQ(third.status, 254);
    EXPECT_NE(third.out.find("Application Crashed\r\n"), std::string::npos) << third.out;
    // A crash adds to the start count and to the times, 5 + 4 = 9 and 12 + 11 = 23, but the
    // clean-close count stays at 2.
    EXPECT_EQ(counters(), "CrashCount=1\nSessionStartCount=3\nCleanCloseCount=2\nUpTime=9\nCalUpTime=23\n");
    EXPECT_EQ(readFile("mark"), "cleaned up\n") << "the clean-up runs last";
    EXPECT_EQ(third.out.find(REPORT_PROGRAM), std::string::npos) << "no report program is named by default";
}

TEST_F(CrashReporting, AbortIsACrashAndAlarmIsNone)
{
    ASSERT_EQ(probe("clean", "2,5").status, 0);
    const ProbeRun aborted = probe("abort", "1,1");
    EXPECT_TRUE(aborted.exited);
    EXPECT_EQ(aborted.status, 254);
    // Built on the clean run before it: 2 + 1 = 3 and 5 + 1 = 6.
    const std::string afterAbort = "CrashCount=1\nSessionStartCount=2\nCleanCloseCount=1\nUpTime=3\nCalUpTime=6\n";
    EXPECT_EQ(counters(), afterAbort);

    const ProbeRun alarmed = probe("alarm", "1,1");
    EXPECT_FALSE(alarmed.exited);
    EXPECT_EQ(alarmed.status, SIGALRM) << "the system's handling";
    // The start count stays at 2 as well, so a session is not entered in the file when it starts
    // but when it closes or crashes.
    EXPECT_EQ(counters(), afterAbort) << "a run that did not close leaves the counters as they were";
    EXPECT_EQ(alarmed.out.find("Application Crashed"), std::string::npos);
}

TEST_F(CrashReporting, TheReportSwitchOnlyCounts)
{
    const std::string fifo = reportRecord();
    std::vector<std::string> extra = reportProgram(fifo);
    // The switch is on because the variable exists; its value does not matter. A report program is
    // named as well, so that its absence below is the switch's doing.
    extra.push_back("IKZ_TURN_OFF_VEK=");
    const ProbeRun crashed = probe("segv", "1,1", extra);
    EXPECT_EQ(crashed.status, 254);
    EXPECT_EQ(counters(), "CrashCount=1\nSessionStartCount=1\nCleanCloseCount=0\nUpTime=1\nCalUpTime=1\n");
    EXPECT_EQ(crashed.out.find("Send report!"), std::string::npos) << "no report program";
    EXPECT_EQ(entryCount("state/Brenvik/Inkmoor/8.0/Shared"), 1) << "no crash folder, only the counters";
    EXPECT_FALSE(exists("mark")) << "no clean-up";
}

TEST_F(CrashReporting, TheReportProgramReceivesTheSession)
{
    ASSERT_EQ(probe("clean", "2,5").status, 0);
    const std::string fifo = reportRecord();
    const ProbeRun crashed = probe("segv", "4,11", reportProgram(fifo));
    // The test has to stop here if the probe failed: with no report program to write the FIFO,
    // reading it would block. That the probe has already ended also shows that the reporter does
    // not wait for the report program, which cannot finish its record before it is read.
    ASSERT_EQ(crashed.status, 254);
    EXPECT_NE(crashed.out.find(std::string("Send report!\r\n") + REPORT_PROGRAM + "\r\n"), std::string::npos)
        << crashed.out;
    const std::vector<std::string> arguments = readRecord(fifo);

    // The folder that holds the probe, with Resources added: "/b/probe" would give "/b/Resources".
    const std::string resources = std::string(CRASH_PROBE).substr(0, std::string(CRASH_PROBE).rfind('/')) + "/Resources";
    const std::string build = toStd(TpFeatureManager::cutIdentifier()) + "-" + toStd(TpFeatureManager::buildId());
    // 01:46:51 UTC on that day is 1000000011 seconds after the epoch, and its last digits are the
    // 11 of the clock argument.
    const std::string folder = crashFolder() + "/Brenvik_2001-09-09-014651";
    // The numbers join the stored counters to the running session: 5 + 11 = 16 for CALUPTIME, 2 +
    // 4 = 6 for uptime, with 4 as the session's own length. Two sessions have started and one has
    // closed cleanly.
    const std::vector<std::string> expected = {
        REPORT_PROGRAM,
        "-CALUPTIME", "16",
        "-APPXML",
        "<ProductInformation name=\"Inkmoor\" build_version=\"" + build + "\" bundle_name=\"Inkmoor\" "
        "session_start_count=\"2\" session_clean_close_count=\"1\" current_session_length=\"4\" uptime=\"6\" />",
        "-UPITOKEN", resources + "/UPIConfig.xml",
        "-APPLOCALEID", "1033",
        "-TEMPFILELOCATION", folder,
        "-SAMPLEDESCALTPATH", resources,
        "-COUNT", "1",
        "-FORCEQUIT", "true", "-SANDBOX", "false", "-ALTFORCESEND", "false",
    };
    EXPECT_EQ(arguments, expected);
    // The list above has 21 strings, so this compares 22 with the limit; the extra one allows for
    // the null pointer that ends an argument vector.
    EXPECT_LE(arguments.size() + 1, 44u);

    EXPECT_EQ(mode(folder), 0700);
    const std::string log = readFile("state/Brenvik/Inkmoor/8.0/Shared/Brenvik_2001-09-09-014651/crashLog.txt");
    // rfind with position 0 matches at the very start or not at all, so the signal must be the
    // log's first text.
    EXPECT_EQ(log.rfind("Signal: 11 (SIGSEGV)", 0), 0u) << log;
    const size_t backtrace = log.find("\nBacktrace:\n"), images = log.find("\nLoaded images:\n");
    ASSERT_NE(backtrace, std::string::npos);
    ASSERT_NE(images, std::string::npos);
    // Only the part between the two headings is searched, so the name must come from the
    // backtrace.
    EXPECT_NE(log.substr(backtrace, images - backtrace).find("crashProbeWriteThroughNull"), std::string::npos)
        << "the faulting function";
    EXPECT_NE(log.find(CRASH_PROBE, images), std::string::npos) << "the program among the loaded images";
}

TEST_F(CrashReporting, ADamagedCountersFileCountsFromZero)
{
    const std::string shared = "state/Brenvik/Inkmoor/8.0/Shared";
    for (const char* folder : {"state", "state/Brenvik", "state/Brenvik/Inkmoor", "state/Brenvik/Inkmoor/8.0", shared.c_str()})
        makeDir(folder);
    // Each fault is of a different kind: a value that is no number, a negative value, a last line
    // cut off before its =, and no CleanCloseCount at all. SessionStartCount is sound, so it is
    // kept and goes from 4 to 5 while the others restart from zero.
    writeFile(shared + "/VEKConfigure", "CrashCount=x\nSessionStartCount=4\nUpTime=-3\nCalUp");
    const ProbeRun clean = probe("clean", "2,5");
    ASSERT_EQ(clean.status, 0);
    EXPECT_NE(clean.out.find("is damaged (line 4, CrashCount, CleanCloseCount, UpTime, CalUpTime)"), std::string::npos)
        << clean.out;
    EXPECT_EQ(counters(), "CrashCount=0\nSessionStartCount=5\nCleanCloseCount=1\nUpTime=2\nCalUpTime=5\n");
}

// The detector's control: it does fail a program that allocates on its
// signal stack.  Then every crash path of the reporter runs under it.
TEST_F(CrashReporting, NothingIsAllocatedOnTheSignalStack)
{
#ifdef DEVURO_SANITIZE
    GTEST_SKIP() << "the preloaded allocator cannot sit beside the sanitizer's";
#endif
    // Without this run, a detector that was never loaded would look the same as a reporter that
    // never allocates.
    const ProbeRun control = run({CRASH_PROBE, "malloc-on-signal-stack"}, {}, MALLOC_DETECTOR);
    EXPECT_EQ(control.status, 99);
    EXPECT_NE(control.err.find("MallocOnSignalStack: malloc on the signal stack"), std::string::npos) << control.err;

    for (const char* mode : {"segv", "abort", "thread-segv", "busy-segv"}) {
        // A FIFO for each mode, since mkfifo fails on a name that exists.
        const std::string fifo = path(std::string(mode) + ".fifo");
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        const ProbeRun crashed = run({CRASH_PROBE, mode}, reportProgram(fifo), MALLOC_DETECTOR);
        EXPECT_TRUE(crashed.exited) << mode;
        EXPECT_EQ(crashed.status, 254) << mode << crashed.err;
        EXPECT_EQ(crashed.err.find("MallocOnSignalStack"), std::string::npos) << mode << crashed.err;
        // at() throws on an empty record, which fails the test instead of reading past the end of
        // the vector.
        EXPECT_EQ(readRecord(fifo).at(0), REPORT_PROGRAM) << mode;
    }
}

// A watchdog in the probe ends a handler that hangs with SIGALRM.
TEST_F(CrashReporting, NoDeadlockWhileAnotherThreadAllocates)
{
    const std::string fifo = reportRecord();
    const ProbeRun crashed = probe("busy-segv", "1,1", reportProgram(fifo));
    // The message tells a hang from another failure: SIGALRM in status means that the handler did
    // not come to an end.
    EXPECT_TRUE(crashed.exited) << "status or signal " << crashed.status;
    EXPECT_EQ(crashed.status, 254);
    EXPECT_EQ(readRecord(fifo).at(0), REPORT_PROGRAM);
    EXPECT_EQ(counters(), "CrashCount=1\nSessionStartCount=1\nCleanCloseCount=0\nUpTime=1\nCalUpTime=1\n");
}

TEST_F(CrashReporting, AStackOverflowOnAPreparedThread)
{
    const ProbeRun crashed = probe("thread-segv", "1,1");
    // An overflowed stack has no room for a handler's frame. The handler needs a signal stack,
    // which is set for each thread separately; without one the system would end the probe with
    // SIGSEGV and exited would be false.
    EXPECT_TRUE(crashed.exited) << "status or signal " << crashed.status;
    EXPECT_EQ(crashed.status, 254);
    EXPECT_NE(crashed.out.find("Application Crashed"), std::string::npos);
    EXPECT_EQ(readFile("mark"), "cleaned up\n");
}

TEST_F(CrashReporting, TerminateAndInterruptQuitInOrder)
{
    int runs = 0;
    for (int signal : {SIGTERM, SIGINT}) {
        int output[2];
        // A pipe instead of run()'s files, because this process has to learn that the probe is
        // ready while it is still running.
        ASSERT_EQ(pipe(output), 0);
        fflush(nullptr);
        const pid_t child = fork();
        if (child == 0) {
            dup2(output[1], 1);
            close(output[0]);
            // The cast is needed: execl takes a variable argument list, where a bare nullptr has
            // no declared parameter type to convert to.
            execl(QUIT_PROBE, QUIT_PROBE, static_cast<char*>(nullptr));
            _exit(127);
        }
        // If this copy of the writing end stayed open, the reading loop below would never see the
        // end of the output.
        close(output[1]);
        FILE* lines = fdopen(output[0], "r");
        char line[256] = {};
        // The signal may go out only after this line has come. Sent before the probe handles it,
        // it would end the probe in the system's default way.
        ASSERT_TRUE(std::fgets(line, sizeof line, lines)) << "the probe is ready";
        EXPECT_STREQ(line, "ready\n");
        kill(child, signal);
        std::string rest;
        // Read to the end before waitpid, so that the probe cannot block on a full pipe while this
        // process waits for it.
        while (std::fgets(line, sizeof line, lines))
            rest += line;
        std::fclose(lines);
        int status = 0;
        waitpid(child, &status, 0);
        ++runs;
        EXPECT_TRUE(WIFEXITED(status)) << strsignal(signal);
        EXPECT_EQ(WEXITSTATUS(status), 0) << strsignal(signal);
        EXPECT_NE(rest.find("quit path ran"), std::string::npos) << rest;
        EXPECT_EQ(rest.find("Application Crashed"), std::string::npos);
        const std::string text = counters();
        // Both signals use the same state folder, so the second run must find 2 starts and 2 clean
        // closes. The times are left out because this probe gets no fixed clock.
        EXPECT_NE(text.find("CrashCount=0\nSessionStartCount=" + std::to_string(runs) +
                            "\nCleanCloseCount=" + std::to_string(runs) + "\n"),
                  std::string::npos)
            << text;
    }
}

TEST_F(CrashReporting, TheProductInformation)
{
    TpMacVEKInfo info;
    EXPECT_EQ(toStd(info.getConfigurePath()), crashFolder());
    EXPECT_EQ(toStd(info.getProductName()), "Inkmoor");
    EXPECT_EQ(toStd(info.getResourcePath()), path("Resources"));
    EXPECT_EQ(toStd(info.getUPITokenPath()), path("Resources/UPIConfig.xml"));
    EXPECT_EQ(toStd(info.getBuildVersion()),
              toStd(TpFeatureManager::cutIdentifier()) + "-" + toStd(TpFeatureManager::buildId()));
    EXPECT_EQ(info.getLocaleID(), 1033);
    EXPECT_EQ(info.getAppIconID(), 0);
    EXPECT_TRUE(info.getRegistryVersion().isEmpty());
    EXPECT_FALSE(toStd(info.getBinPath()).empty());
    EXPECT_TRUE(info.getReportProgramPath().isEmpty()) << "none by default";
    EXPECT_FALSE(info.ingoreSendReport());
    // Changes the variable of this process, so the same object has to look at the environment
    // again on the next call.
    ScopedEnv off("IKZ_TURN_OFF_VEK", "");
    EXPECT_TRUE(info.ingoreSendReport()) << "set to any value";
}

TEST(ShellSettings, ValuesOfTheWrongFormAreLeftOut)
{
    LogCapture log;
    TpShellSettings settings = TpShellSettings::buildDefaults();
    // Kept for the comparison below: a refused channel name gives way to the default, whereas the
    // two refused paths become empty.
    const std::string channel = settings.m_channelName;
    ASSERT_TRUE(TpShellSettings::isChannelName(channel));
    settings.m_crashReportProgram = "relative/report";
    settings.m_designInfoFolder = "info";
    settings.m_channelName = "../elsewhere";
    settings.validate();
    EXPECT_EQ(settings.m_crashReportProgram, "");
    EXPECT_EQ(settings.m_designInfoFolder, "");
    EXPECT_EQ(settings.m_channelName, channel);
    // One line for each of the three refused values.
    EXPECT_EQ(log.lines.size(), 3u);
    // The names "." and ".." and the one with a slash would lead to other folders if used as a
    // path component. "name\n" shows that a line end after a good name is not overlooked.
    for (const char* bad : {"", ".", "..", "a/b", "a b", "name\n"})
        EXPECT_FALSE(TpShellSettings::isChannelName(bad)) << bad;
    EXPECT_FALSE(TpShellSettings::isChannelName(std::string(65, 'a')));
    EXPECT_TRUE(TpShellSettings::isChannelName("Brenvik-Inkmoor.2_x"));
}

} // namespace
