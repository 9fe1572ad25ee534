// The counters between the file and the session: loading, the up times, and
// writing by temporary name and rename, which a failed write leaves alone.

#include <limits>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "TempTree.h"
#include "UtilityOSMac.h"
#include "VEKClock.h"

using qoVEK::UtilityOSMac;

namespace {

// Both clocks are plain numbers that a test moves by hand, so no test waits for time to pass.
int64_t sWall = 0;
int64_t sCpu = 0;

// Every clock other than the processor-time one reads the wall value.
int64_t testClock(clockid_t clock)
{
    return clock == CLOCK_PROCESS_CPUTIME_ID ? sCpu : sWall;
}

class Counters : public TempTree
{
protected:
    void SetUp() override
    {
        TempTree::SetUp();
        // The clock is replaced before a test loads any counters, so the session is measured from
        // wall 5000 and processor 0.
        qoVEK::vekSetClock(testClock);
        sWall = 5000;
        sCpu = 0;
    }
    void TearDown() override
    {
        qoVEK::vekSetClock(nullptr);
        // The utility is one object shared by all tests; the empty path keeps it from pointing
        // into a tree that is about to be removed.
        UtilityOSMac::getInstance()->setVEKConfigure("");
        TempTree::TearDown();
    }
    UtilityOSMac& utility() { return *UtilityOSMac::getInstance(); }
};

TEST_F(Counters, TheSessionAddsToWhatWasRead)
{
    writeFile("VEKConfigure", "CrashCount=1\nSessionStartCount=3\nCleanCloseCount=2\nUpTime=5\nCalUpTime=12\n");
    utility().setVEKConfigure(path("VEKConfigure"));
    EXPECT_EQ(utility().getCrashCount(), 1u);
    EXPECT_EQ(utility().getSessionStartCount(), 3u);
    EXPECT_EQ(utility().getCleanCloseCount(), 2u);

    sWall = 5030;
    sCpu = 4;
    utility().updateQueryUptime();
    // The second call must give the same sums as the first: the session is added to the values
    // read from the file, not to the last result. Up time is 5 + 4 = 9, and calendar up time is 12
    // + (5030 - 5000) = 42.
    utility().updateQueryUptime();
    EXPECT_EQ(utility().getCurrentSessionLength(), 4);
    EXPECT_EQ(utility().getUpTime(), 9) << "counted once, however often it is asked";
    EXPECT_EQ(utility().getCalUpTime(), 42);

    // Now 1000 seconds before the session's start; the difference counts as 0, which leaves the 12
    // from the file.
    sWall = 4000;
    utility().updateQueryUptime();
    EXPECT_EQ(utility().getCalUpTime(), 12) << "a clock set back adds nothing";

    utility().setVEKConfigure(path("missing"));
    EXPECT_EQ(utility().getCrashCount(), 0u) << "no file: counting starts at 0";
    EXPECT_EQ(utility().getUpTime(), 0);
}

TEST_F(Counters, UpTimesAtTheLargestValueStayThere)
{
    // Both up times start at the largest int64_t, so adding the session's 4 or 30 seconds would
    // overflow; they have to stay at the limit instead.
    writeFile("VEKConfigure", "CrashCount=1\nSessionStartCount=3\nCleanCloseCount=2\nUpTime=9223372036854775807\n"
                              "CalUpTime=9223372036854775807\n");
    utility().setVEKConfigure(path("VEKConfigure"));
    sWall = 5030;
    sCpu = 4;
    utility().updateQueryUptime();
    EXPECT_EQ(utility().getUpTime(), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(utility().getCalUpTime(), std::numeric_limits<int64_t>::max());
    ASSERT_TRUE(utility().writeConfigure());
    // A value past the limit or with a sign would be refused by parseVEKConfigure and counted from
    // 0 at the next start.
    EXPECT_EQ(readFile("VEKConfigure"), "CrashCount=1\nSessionStartCount=3\nCleanCloseCount=2\n"
                                        "UpTime=9223372036854775807\nCalUpTime=9223372036854775807\n")
        << "the next start reads it as whole";
}

TEST_F(Counters, WritesByRenameAndAFailedWriteKeepsTheFile)
{
    makeDir("shared");
    const std::string before = "CrashCount=1\nSessionStartCount=3\nCleanCloseCount=2\nUpTime=5\nCalUpTime=12\n";
    writeFile("shared/VEKConfigure", before);
    utility().setVEKConfigure(path("shared/VEKConfigure"));
    utility().setCleanCloseCount(3);
    ASSERT_TRUE(utility().writeConfigure());
    // Only the clean-close count differs; the clocks have not moved, so the up times remain 5 and
    // 12.
    EXPECT_EQ(readFile("shared/VEKConfigure"),
              "CrashCount=1\nSessionStartCount=3\nCleanCloseCount=3\nUpTime=5\nCalUpTime=12\n");
    EXPECT_EQ(entryCount("shared"), 1) << "no temporary file stays";

    // A folder that cannot take the temporary file, as a full disk would not.
    std::string folder = path("shared");
    // Permission bits do not hold back a privileged user such as root, so the write is tried
    // without privileges. The lambda captures nothing and receives the folder through data.
    const int result = runUnprivileged(
        [](void* data) {
            // Mode 0500 allows listing and entering the folder but not creating an entry in it, so
            // the temporary file cannot be made.
            chmod(static_cast<std::string*>(data)->c_str(), 0500);
            // A value that would show up in the file if the write went through after all.
            UtilityOSMac::getInstance()->setCrashCount(7);
            return UtilityOSMac::getInstance()->writeConfigure() ? 1 : 0;
        },
        &folder);
    // Gives the folder its write permission back before the tree is torn down.
    chmod(path("shared").c_str(), 0700);
    EXPECT_EQ(result, 0) << "the write reports its failure";
    EXPECT_EQ(readFile("shared/VEKConfigure"),
              "CrashCount=1\nSessionStartCount=3\nCleanCloseCount=3\nUpTime=5\nCalUpTime=12\n")
        << "the previous counters stay";
    // Still one entry: the failed attempt left no temporary file beside the counters.
    EXPECT_EQ(entryCount("shared"), 1);

    utility().setVEKConfigure("");
    EXPECT_FALSE(utility().writeConfigure()) << "no path, no file";
}

} // namespace
