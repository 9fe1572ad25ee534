/*
 * Checks the system-facing services of qoOS: timing, processor and memory figures, identifiers,
 * temporary files, user folders, path search, the running program and its output stream. Many of
 * these read environment variables, so ScopedEnv sets a variable for one block and restores it at
 * the end. Expected values come from direct system calls or from files made in a TempTree. SysInfo
 * objects keep their first answers and AppMain is one shared instance, so the tests make a new
 * SysInfo where a changed variable must be seen.
 */
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "TempTree.h"
#include "qoAppMain.h"
#include "qoAppOutput.h"
#include "qoSearchPath.h"
#include "qoStopWatch.h"
#include "qoSysInfo.h"
#include "qoTempFiles.h"
#include "qoUserFolders.h"
#include "qoUuid.h"

namespace {

// Sets an environment variable for one scope; a null value unsets it.
class ScopedEnv
{
public:
    // The old value is copied before setenv runs, since the pointer from getenv may no longer be
    // valid afterwards.
    ScopedEnv(char const* name, char const* value) : m_name(name)
    {
        if (char const* old = std::getenv(name))
            m_old = old, m_had = true;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    // Guards for the same variable can be nested: they are destroyed in reverse order, so each
    // puts back what it found.
    ~ScopedEnv() { m_had ? setenv(m_name, m_old.c_str(), 1) : unsetenv(m_name); }

private:
    // Only the pointer is kept, so the name must outlive the guard; the callers pass literals.
    char const* m_name;
    std::string m_old;
    // Tells a variable that was unset from one that was set to an empty string, which m_old alone
    // can't do.
    bool m_had = false;
};

// Seconds as a double from a clock that is not moved by changes to the system time; 12 s and
// 500000000 ns give 12.5.
double monotonicNow()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

TEST(StopWatch, AccumulatesOnlyWhileRunning)
{
    qoOS::StopWatch watch;
    EXPECT_FALSE(watch.running());
    EXPECT_EQ(watch.check(), 0.0);
    EXPECT_EQ(watch.stop(), 0.0); // stopping a stopped watch changes nothing
    // start returns the time gathered so far, which is still zero.
    EXPECT_EQ(watch.start(), 0.0);
    qoOS::sleep(20);
    const double first = watch.stop();
    // One millisecond below the 20 ms asked for, to allow for the clocks' granularity.
    EXPECT_GE(first, 0.019);
    qoOS::sleep(20);
    EXPECT_EQ(watch.check(), first); // stopped: no time added
    EXPECT_EQ(watch.stop(), first);
    watch.start();
    qoOS::sleep(20);
    EXPECT_GT(watch.check(), first);
    EXPECT_TRUE(watch.running());
    // clear hands back the total including the interval still running, then stops the watch and
    // sets it to zero.
    const double total = watch.clear();
    EXPECT_GE(total, first + 0.019);
    EXPECT_FALSE(watch.running());
    EXPECT_EQ(watch.check(), 0.0);
}

TEST(StopWatch, StartingAgainRestartsTheInterval)
{
    qoOS::StopWatch watch;
    watch.start();
    qoOS::sleep(50);
    // The first 50 ms are lost: the total is no more than the span of the second
    // interval, however long that took.
    const double restarted = monotonicNow();
    watch.start();
    const double total = watch.stop();
    // Had the first interval been kept, the total would be at least about 0.05 s and exceed the
    // short span measured around the second. The extra microsecond absorbs rounding in the
    // subtraction.
    EXPECT_LE(total, monotonicNow() - restarted + 1e-6);
    EXPECT_GE(total, 0.0);
}

TEST(Sleep, SplitsSecondsAndMilliseconds)
{
    const double before = monotonicNow();
    // 1500 ms is one whole second and 500 ms. Losing either part would break the lower bound, and
    // sleeping the full 1500 ms on top of the whole second would break the upper one.
    EXPECT_EQ(qoOS::sleep(1500), 0);
    const double slept = monotonicNow() - before;
    EXPECT_GE(slept, 1.5);
    EXPECT_LT(slept, 2.5);
}

// Counts the processors this process may run on, which can be fewer than those online when its
// affinity is restricted. The online count is used only if the affinity can't be read.
int systemCPUs()
{
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof(set), &set) == 0)
        return CPU_COUNT(&set);
    return static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN));
}

TEST(SysInfo, CPUCountCanOnlyBeLowered)
{
    const int count = systemCPUs();
    ASSERT_GT(count, 0);
    // Named strings, because the table below stores their c_str pointers.
    const std::string same = std::to_string(count);
    const std::string more = std::to_string(count + 4);
    const struct
    {
        char const* name;
        char const* value;
        int expected;
    } cases[] = {{"unset", nullptr, count},       {"zero", "0", count},       {"negative", "-1", count},
                 {"text", "many", count},         {"equal", same.c_str(), count}, {"larger", more.c_str(), count},
                 {"one", "1", 1}};
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnv env("QO_NUM_CPUS", c.value);
        // A new SysInfo for each row, since an object keeps the first count it gives. Values that
        // are not a number from 1 to the real count leave that count unchanged: with 8 processors,
        // "12" still gives 8 and "1" gives 1.
        EXPECT_EQ(qoOS::SysInfo().numCPUs(), static_cast<unsigned>(c.expected));
    }
    // With fewer processors, 2 could equal the real count or exceed it, and the check would say
    // little.
    if (count >= 4) {
        ScopedEnv env("QO_NUM_CPUS", "2");
        EXPECT_EQ(qoOS::SysInfo().numCPUs(), 2u);
    }
}

TEST(SysInfo, FirstCPUAnswerStays)
{
    qoOS::SysInfo info;
    const unsigned first = info.numCPUs();
    // Set after the first answer, so a SysInfo that read the variable on each call would now
    // return 1.
    ScopedEnv env("QO_NUM_CPUS", "1");
    EXPECT_EQ(info.numCPUs(), first);
    EXPECT_EQ(qoOS::sysInfo(), qoOS::sysInfo());
}

TEST(SysInfo, MemoryIsKnownAndAvailableFitsTheTotal)
{
    const unsigned long total = qoOS::sysInfo()->totalPhysicalMemory();
    const unsigned long available = qoOS::sysInfo()->availPhysicalMemory();
    // The figures are in kilobytes, so 1024 is one megabyte.
    EXPECT_GT(total, 1024ul); // more than a megabyte
    EXPECT_GT(available, 0ul);
    EXPECT_LE(available, total);
    EXPECT_EQ(qoOS::sysInfo()->totalPhysicalMemory(), total);
}

// Worker threads may be the first to ask: the caches fill once, and every thread
// gets the same answers as a later caller.
TEST(SysInfo, ThreadsAskingFirstAtOnceAgree)
{
    constexpr int kThreads = 4;
    // A local object whose caches are still empty, unlike the shared one that earlier tests may
    // have filled.
    qoOS::SysInfo info;
    // Each thread writes only its own element and the vectors never change size, so the results
    // need no lock; join makes them visible to the checks below.
    std::vector<unsigned long> memory(kThreads);
    std::vector<unsigned> cpus(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            memory[size_t(t)] = info.totalPhysicalMemory();
            cpus[size_t(t)] = info.numCPUs();
        });
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t) {
        SCOPED_TRACE("thread " + std::to_string(t));
        EXPECT_EQ(memory[size_t(t)], info.totalPhysicalMemory());
        EXPECT_EQ(cpus[size_t(t)], info.numCPUs());
    }
}

TEST(Uuid, PrintsItsFourWords)
{
    qoOS::Uuid zero;
    EXPECT_STREQ(zero.asString().asChar(), "00000000-00000000-00000000-00000000");
    EXPECT_STREQ(zero.asCompactString().asChar(), "00000000000000000000000000000000");
    qoOS::Uuid a, b;
    EXPECT_TRUE(a.generate());
    EXPECT_TRUE(b.generate());
    const std::string text = a.asString().asChar();
    // Four words of eight digits and three dashes make 35 characters. The dashes stand at 8, 17
    // and 26, the positions where i % 9 is 8.
    ASSERT_EQ(text.size(), 35u) << text;
    for (size_t i = 0; i < text.size(); ++i) {
        SCOPED_TRACE(i);
        if (i % 9 == 8)
            EXPECT_EQ(text[i], '-');
        else
            EXPECT_NE(std::string("0123456789abcdef").find(text[i]), std::string::npos);
    }
    std::string compact = text;
    compact.erase(std::remove(compact.begin(), compact.end(), '-'), compact.end());
    // The compact form has no dashes and uses capitals, so the dashed text is changed to match
    // before the two are compared.
    for (char& ch : compact)
        ch = static_cast<char>(toupper(ch));
    EXPECT_EQ(compact, a.asCompactString().asChar());
    EXPECT_NE(text, b.asString().asChar());
}

class TempNames : public TempTree
{
};

TEST_F(TempNames, TemporaryFolderComesFromTMPDIR)
{
    {
        // The trailing separator goes because the folder is returned as a canonical Filename.
        ScopedEnv env("TMPDIR", "/some/where/");
        EXPECT_EQ(toStd(qoOS::getTempDirectory().path), "/some/where");
    }
    {
        ScopedEnv env("TMPDIR", nullptr);
        EXPECT_EQ(toStd(qoOS::getTempDirectory().path), "/tmp");
    }
    {
        // An empty TMPDIR counts as unset and does not mean the current folder.
        ScopedEnv env("TMPDIR", "");
        EXPECT_EQ(toStd(qoOS::getTempDirectory().path), "/tmp");
    }
}

TEST_F(TempNames, NamesAreCreatedWithTheirFiles)
{
    ScopedEnv env("TMPDIR", m_root.c_str());
    // A temporary name starts with the prefix, a dot and the process id, inside the folder TMPDIR
    // gives.
    const std::string stem = m_root + "/shot." + std::to_string(getpid());
    const std::string png = toStd(qoOS::createTmpFilename(L"png", L"shot").path);
    EXPECT_EQ(png.rfind(stem, 0), 0u) << png;
    EXPECT_EQ(png.substr(png.size() - 4), ".png");
    struct stat st;
    ASSERT_EQ(stat(png.c_str(), &st), 0); // exists: nobody else can take the name
    EXPECT_TRUE(S_ISREG(st.st_mode));
    // No access for group or others.
    EXPECT_EQ(st.st_mode & 0077, 0u);
    EXPECT_NE(toStd(qoOS::createTmpFilename(L"png", L"shot").path), png);

    const std::string bare = toStd(qoOS::createTmpFilename(qoString::IString(), nullptr).path);
    // With no suffix given, nothing after "qoTmp." may contain another dot. The search starts past
    // m_root, whose own name has a dot in it.
    EXPECT_EQ(bare.find('.', m_root.size() + std::string("/qoTmp.").size()), std::string::npos) << bare;
    EXPECT_EQ(bare.rfind(m_root + "/qoTmp.", 0), 0u) << bare;

    const std::string folder = toStd(qoOS::createTmpDirectory(L"work").path);
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));

    // Covers the earlier guard until the end of the test. When the folder doesn't exist, both
    // functions report failure through an empty path instead of falling back to /tmp.
    ScopedEnv gone("TMPDIR", path("missing").c_str());
    EXPECT_TRUE(qoOS::createTmpFilename(L"png", nullptr).path.isEmpty());
    EXPECT_TRUE(qoOS::createTmpDirectory(nullptr).path.isEmpty());
}

TEST(UserFolders, FollowTheBaseDirectoryVariables)
{
    // Fixed so that the fallbacks in the second block have known results; these folders need not
    // exist.
    ScopedEnv home("HOME", "/home/someone");
    {
        ScopedEnv data("XDG_DATA_HOME", "/data/");
        ScopedEnv cache("XDG_CACHE_HOME", "/caches");
        ScopedEnv config("XDG_CONFIG_HOME", "/config");
        ScopedEnv state("XDG_STATE_HOME", "/state");
        EXPECT_EQ(toStd(qoOS::getUserDataDirectory(L"App").path), "/data/App");
        EXPECT_EQ(toStd(qoOS::getUserCachesDirectory(L"App").path), "/caches/App");
        EXPECT_EQ(toStd(qoOS::getUserConfigDirectory(L"App").path), "/config/App");
        EXPECT_EQ(toStd(qoOS::getUserStateDirectory(L"App").path), "/state/App");
    }
    {
        ScopedEnv data("XDG_DATA_HOME", nullptr);
        // A relative value is ignored like an unset or empty one, and the default under HOME is
        // used.
        ScopedEnv cache("XDG_CACHE_HOME", "relative/ignored");
        ScopedEnv config("XDG_CONFIG_HOME", "");
        ScopedEnv state("XDG_STATE_HOME", nullptr);
        EXPECT_EQ(toStd(qoOS::getUserDataDirectory(L"App").path), "/home/someone/.local/share/App");
        // An empty application name gives the base folder itself, with no trailing separator.
        EXPECT_EQ(toStd(qoOS::getUserCachesDirectory(qoString::IString()).path), "/home/someone/.cache");
        EXPECT_EQ(toStd(qoOS::getUserConfigDirectory(L"App").path), "/home/someone/.config/App");
        EXPECT_EQ(toStd(qoOS::getUserStateDirectory(L"App").path), "/home/someone/.local/state/App");
    }
}

class Search : public TempTree
{
};

TEST_F(Search, FirstDirectoryHoldingTheNameWins)
{
    makeDir("one");
    makeDir("two");
    writeFile("one/tool", "1");
    writeFile("two/tool", "2");
    writeFile("two/only", "2");
    writeFile("plain", "not a folder");
    qoOS::SearchPath search;
    EXPECT_FALSE(search.initialized());
    // The list begins with a missing folder, an empty entry from "::" and a plain file. None of
    // them may stop the search from reaching "one" and "two", which are tried in that order.
    search.initialize(toIString(path("missing") + "::" + path("plain") + ":" + path("one") + ":" + path("two")));
    EXPECT_TRUE(search.initialized());
    const struct
    {
        char const* name;
        std::string lookup;
        std::string found;
    } cases[] = {{"inBoth", "tool", path("one/tool")},
                 {"inSecond", "only", path("two/only")},
                 {"nowhere", "none", ""},
                 {"absolute", path("plain"), path("plain")},
                 {"absoluteMissing", path("none"), ""},
                 // The kernel walks "missing/..", so only the canonical name opens.
                 {"absoluteThroughAMissingFolder", path("missing/../two/only"), path("two/only")},
                 {"relativeWithFolderIsNotSearched", "one/tool", ""}};
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts with text in it, so a lookup that finds nothing must clear the result and not
        // merely leave it alone.
        qoString::IString found(L"stale");
        search.findFile(found, toIString(c.lookup));
        EXPECT_EQ(toStd(found), c.found);
        if (!c.found.empty()) {
            EXPECT_EQ(access(toStd(found).c_str(), R_OK), 0) << "what is found opens";
        }
    }
    // Returns the folder that holds the name, where findFile gives the full path of the file.
    EXPECT_EQ(toStd(search.findDirectory(L"only")), path("two"));
    EXPECT_TRUE(search.findDirectory(L"none").isEmpty());
    EXPECT_FALSE(search.addDirectoryToPath(wide("plain")));
}

TEST_F(Search, AppMainAddsFoldersWithoutTouchingTheEnvironment)
{
    makeDir("extra");
    writeFile("extra/qoOnlyHere", "x");
    writeFile("plain", "not a folder");
    // Copied into a string, so that the comparison at the end does not depend on memory owned by
    // the environment.
    const std::string pathBefore = std::getenv("PATH") ? std::getenv("PATH") : "";
    // The instance is shared by the whole program and this test does not take the added folder out
    // again, hence a file name that no other test looks for.
    qoOS::AppMain* app = qoOS::AppMain::getInstance();
    EXPECT_TRUE(app->searchPathFor(L"qoOnlyHere").isEmpty());
    app->addDirectoryToPath(wide("plain")); // not a folder: skipped
    app->addDirectoryToPath(wide("extra"));
    EXPECT_EQ(toStd(app->searchPathFor(L"qoOnlyHere")), path("extra"));
    EXPECT_EQ(std::getenv("PATH") ? std::getenv("PATH") : "", pathBefore);
}

TEST(AppMain, KnowsTheRunningExecutable)
{
    char exe[4096];
    // readlink writes no terminating zero; one byte is held back so that it can be added at
    // exe[n].
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
    ASSERT_GT(n, 0);
    exe[n] = '\0';
    const std::string full = exe;
    qoOS::AppMain* app = qoOS::AppMain::getInstance();
    // For "/a/b/prog" the name is "prog" and the location "/a/b", without a trailing separator.
    EXPECT_EQ(toStd(app->getAppName()), full.substr(full.rfind('/') + 1));
    EXPECT_EQ(toStd(app->getAppLocation()), full.substr(0, full.rfind('/')));
    // This code is linked into the test program, so its image is the executable.
    EXPECT_EQ(toStd(app->getBaseLocation()), full.substr(0, full.rfind('/')));
    EXPECT_EQ(app, qoOS::AppMain::getInstance());
}

TEST(AppMain, SearchesAlongPATH)
{
    ScopedEnv env("PATH", "/nonexistent:/bin:/usr/bin");
    qoOS::AppMain* app = qoOS::AppMain::getInstance();
    const std::string found = toStd(app->searchPathFor(L"sh"));
    // Both are accepted, since sh can be found in either folder and the search returns the folder,
    // not the program.
    EXPECT_TRUE(found == "/bin" || found == "/usr/bin") << found;
    EXPECT_TRUE(app->searchPathFor(L"no-such-program-here").isEmpty());
}

TEST(AppOutput, WritesOnlyWithADestinationAndWithinItsLevel)
{
    EXPECT_STREQ(qoOS::AppOutputStream::aBool(true), "true");
    EXPECT_STREQ(qoOS::AppOutputStream::aBool(false), "false");
    (*qoOS::AppOutput::getInstance()).stream(qoOS::AppOutput::kUIStream)(0, "discarded %d\n", 1);

    FILE* sink = tmpfile();
    ASSERT_NE(sink, nullptr);
    qoOS::AppOutputStream out(false);
    // No destination is set yet, so this text is dropped and must not turn up in the file later.
    out(0, "nothing yet\n");
    out.setDestination(sink, true);
    // Messages at or below the threshold pass: with 1, level 2 is dropped while levels 1 and 0 are
    // written.
    out.setThreshold(1);
    out(2, "too detailed\n");
    out(1, "plain %s\n", "line");
    // The percent sign shows that the prefix is written as it is and never read as part of a
    // format.
    out.setPrefix(qoString::CString("> %"));
    out.setIndentation(1);
    // The prefix is put at the start of a line, not of a call. The first call ends after "b"
    // without a newline, so the next one continues that line without a prefix, giving "> %b still
    // b", and the "c" after its newline gets one again.
    out(0, "a %d\nb", 1);
    out(0, " still b\nc\n");
    out(0, "d\n");
    rewind(sink);
    // Zero-filled and read one byte short of its size, so the text is terminated whatever its
    // length.
    char text[256] = {};
    fread(text, 1, sizeof(text) - 1, sink);
    EXPECT_STREQ(text, "plain line\n> %a 1\n> %b still b\n> %c\n> %d\n");
}

} // namespace
