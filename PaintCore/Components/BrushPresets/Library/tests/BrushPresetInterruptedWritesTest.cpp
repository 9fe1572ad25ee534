/*
 * Checks that a library file survives the death of the process writing it. Each test saves the
 * bytes of a file, lets a separate writer program finish once to learn how long it takes and what
 * it leaves, then runs it again 50 times, killing it after a random delay. After each run the file
 * must match the dump from before the write or the dump from the finished write. The writer has to
 * be another process, since SIGKILL gives it no chance to clean up.
 */
#include <chrono>
#include <csignal>
#include <filesystem>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

#include "LibraryTestSupport.h"

namespace {

constexpr int kTrials = 50;

// Runs the writer program as a process of its own (not a copy of this one),
// killing it after the delay when one is given.  The exit status, or -1 when killed.
int runWriter(const std::vector<std::string>& args, long killAfterMicros = -1)
{
    // The strings are copied because execv takes pointers to non-const characters. The whole list
    // is built before the fork, so the child has nothing left to do but call execv, or _exit if
    // that fails.
    std::vector<char*> argv;
    std::string program = BRUSHPRESETS_LIBRARY_WRITER;
    argv.push_back(&program[0]);
    std::vector<std::string> copies = args;
    for (std::string& arg : copies)
        argv.push_back(&arg[0]);
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    // A failed fork gives -2, which differs from the -1 of a killed writer.
    if (pid < 0)
        return -2;
    // The writer may have ended before the kill. Until waitpid collects it, its process id cannot
    // be reused, so the signal reaches no other process and the exit status stays as it was.
    if (killAfterMicros >= 0) {
        ::usleep(useconds_t(killAfterMicros));
        ::kill(pid, SIGKILL);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class InterruptedWrites : public LibraryTest
{
protected:
    // Puts the file back as it was before each trial, without any journal.
    void restore(const std::string& relative, const std::string& bytes)
    {
        // A journal left by a killed writer belongs to the old contents. SQLite would roll it back
        // into the restored file at the next open, so it has to go.
        std::filesystem::remove(path(relative + "-journal"));
        writeBytes(relative, bytes);
    }

    // Runs the write to its end once, timing it, then kills it at seeded
    // random points; after each, check(trial) judges the files.
    template <class Check>
    void interrupt(const std::vector<std::string>& args, const std::string& file, const std::string& pristine,
                   Check check)
    {
        restore(file, pristine);
        const auto start = std::chrono::steady_clock::now();
        ASSERT_EQ(runWriter(args), 0) << "the write runs to its end";
        const long micros = long(std::chrono::duration_cast<std::chrono::microseconds>(
                                     std::chrono::steady_clock::now() - start)
                                     .count());
        // The dump of the finished write is the "after" state handed to each check.
        const std::string after = shell(path(file), ".dump");
        // The seed is fixed, but the delays also depend on the measured time, so the points of
        // interruption differ from run to run.
        std::mt19937 random(20261219);
        int interrupted = 0;
        for (int trial = 0; trial < kTrials; ++trial) {
            SCOPED_TRACE("trial " + std::to_string(trial));
            restore(file, pristine);
            // The remainder gives a delay from 0 up to the full measured time, both included. A
            // writer that finishes before the kill returns 0; it is not counted but is still
            // checked.
            if (runWriter(args, long(random() % unsigned(micros + 1))) != 0)
                ++interrupted;
            check(after);
        }
        // The number goes into the test report only; no minimum is demanded.
        RecordProperty("interrupted", interrupted);
    }
};

TEST_F(InterruptedWrites, AKilledMergeLeavesEachBrushBeforeOrAfter)
{
    // A library of 200 brushes the factory does not know.
    buildFromScript("delta.sqlite3", "library.sql",
                    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 196) "
                    "INSERT INTO CustomBrush (id, mediaType, maximumRadius, personalizedName) "
                    "SELECT 'Custom_D' || i, 2, i, 'Delta ' || i FROM n;"
                    "INSERT INTO Brush_BrushSet_Map SELECT id, 'set-empty', rowid, 0 FROM CustomBrush "
                    "WHERE id LIKE 'Custom_D%';");
    {
        // Opening the pair once sets up the user file. The block closes it before its bytes are
        // saved as the starting point of each trial.
        BrushPresetDb db;
        openPair(db);
    }
    const std::string pristine = readBytes("user/UserBrushes_v100.sqlite3");
    const std::string before = shell(userFile(), ".dump");
    interrupt({"merge", path("factory.sqlite3"), path("user"), path("delta.sqlite3")}, "user/UserBrushes_v100.sqlite3",
              pristine, [&](const std::string& after) {
                  BrushPresetDb db;
                  ASSERT_TRUE(loadLibrary(db, wide("factory.sqlite3"), wide("user")))
                      << toStd(BrushPresetDb::getError());
                  EXPECT_FALSE(db.getUserFileRecovery().happened()) << "not treated as damaged";
                  // The library is closed before the shell looks at the file, and the whole dump
                  // must equal one of the two states, so a merge that is only partly there fails.
                  db.close();
                  EXPECT_EQ(shell(userFile(), "PRAGMA integrity_check"), "ok");
                  const std::string now = shell(userFile(), ".dump");
                  EXPECT_TRUE(now == before || now == after) << "every brush before the merge or after it";
              });
}

TEST_F(InterruptedWrites, AKilledConversionLeavesTheOldOrTheNewLayout)
{
    buildFromScript("old.sqlite3", "migrate_v8.sql");
    const std::string pristine = readBytes("old.sqlite3");
    const std::string before = shell(path("old.sqlite3"), ".dump");
    interrupt({"migrate", path("old.sqlite3")}, "old.sqlite3", pristine, [&](const std::string& after) {
        EXPECT_EQ(shell(path("old.sqlite3"), "PRAGMA integrity_check"), "ok");
        const std::string version = shell(path("old.sqlite3"), "PRAGMA user_version");
        const std::string now = shell(path("old.sqlite3"), ".dump");
        // The version number and the rows must change together; either one without the other
        // fails.
        if (version == "8")
            EXPECT_EQ(now, before) << "version 8 with the old rows";
        else
            EXPECT_EQ(now, after) << "version 100 with every row converted";
        // restore() puts back only the library and its journal, so files with "before-migration"
        // in their names are removed here, or they would pile up over the trials.
        for (const auto& entry : std::filesystem::directory_iterator(folder()))
            if (entry.path().filename().string().find("before-migration") != std::string::npos)
                std::filesystem::remove(entry.path());
    });
}

} // namespace
