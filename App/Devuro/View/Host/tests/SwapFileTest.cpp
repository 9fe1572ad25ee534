/*
 * Has two swap files created through the host table and checks their names, type and permissions.
 * SetUp points XDG_CACHE_HOME at a temporary folder before the table is handed over, and TearDown
 * puts the variable back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>

#include "PaintManager.h"
#include "SwapFile.h"
#include "TempTree.h"
#include "TpHostCallBacks.h"

namespace {

// The engine's swap files, named through the program's host table, in a
// caches folder of the test's own.
class SwapFileTest : public TempTree
{
protected:
    void SetUp() override
    {
        TempTree::SetUp();
        const char* previous = std::getenv("XDG_CACHE_HOME");
        // Copied at once, because setenv may invalidate the pointer getenv returned. The flag
        // keeps an unset variable apart from an empty one.
        m_previous = previous ? previous : "";
        m_hadPrevious = previous != nullptr;
        makeDir("caches");
        setenv("XDG_CACHE_HOME", path("caches").c_str(), 1);
        PntCallBackInitialize();
    }

    void TearDown() override
    {
        if (m_hadPrevious)
            setenv("XDG_CACHE_HOME", m_previous.c_str(), 1);
        else
            unsetenv("XDG_CACHE_HOME");
        TempTree::TearDown();
    }

    std::string m_previous;
    bool m_hadPrevious = false;
};

TEST_F(SwapFileTest, EachSwapFileIsANewPrivateFileInTheCachesFolder)
{
    // Links planted at the names a guess would try lead nowhere.
    writeFile("target", "");
    makeLink(path("target"), "caches/ZUZ");
    makeLink(path("target"), "caches/ZUZXXXXXX");

    SwapFile first, second;
    const int a = first.Init();
    const int b = second.Init();
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    EXPECT_NE(first.Name(), second.Name());
    for (const SwapFile* file : {&first, &second}) {
        const std::string& name = file->Name();
        EXPECT_EQ(name.compare(0, path("caches/ZUZ").size(), path("caches/ZUZ")), 0) << name;
    }
    for (int fd : {a, b}) {
        // Asks about the open descriptor and not the name, so the answer is for the very file the
        // engine writes to. 0600 is read and write for the owner alone.
        struct stat status;
        ASSERT_EQ(fstat(fd, &status), 0);
        EXPECT_TRUE(S_ISREG(status.st_mode));
        EXPECT_EQ(status.st_mode & 0777, 0600u);
    }
    EXPECT_TRUE(isLink("caches/ZUZ"));
    EXPECT_TRUE(isLink("caches/ZUZXXXXXX"));
    EXPECT_EQ(readFile("target"), "");
}

} // namespace
