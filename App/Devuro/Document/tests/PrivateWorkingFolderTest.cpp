// A file job's working folder outlives no program: the next job removes the
// folders of jobs whose program ended without removing them, and keeps those
// a live program's job holds and every other entry of the shared folder.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "TempTree.h"
#include "TpDevuroDocument.h"
#include "TpFeatureManager.h"
#include "TpFullFeatureKey.h"
#include "TpPrivateWorkingFolder.h"
#include "qoPathText.h"

namespace {

// The user's folders inside the test's folder, with the product
// configuration over them, so that the shared data folder is the test's own;
// "outside" plays the part of the user's data elsewhere on the disk.
class WorkingFolders : public TempTree
{
protected:
    void SetUp() override
    {
        TempTree::SetUp();
        makeDir("home");
        makeDir("data");
        makeDir("outside");
        writeFile("outside/keep", "precious");
        setenv("HOME", path("home").c_str(), 1);
        setenv("XDG_DATA_HOME", path("data").c_str(), 1);
        ASSERT_EQ(TpFeatureManager::create(new TpFullFeatureKey()).code(), 0);
        m_shared = qoOS::toUTF8(TpDevuroDocument::GetWorkingPath());
        ASSERT_FALSE(m_shared.empty());
    }
    void TearDown() override
    {
        delete TpFeatureManager::theOne();
        TempTree::TearDown();
    }

    std::string m_shared;
};

bool present(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// How the program of a job ends, or not.
enum class Ending
{
    Killed,
    // The process becomes another program, which lives on (as a crash hands
    // over to the crash report's program).
    HandedOver,
    // The job runs until the test closes its input.
    Running,
};

// A program whose job is running: the job's folder, and the program's input.
struct JobProgram
{
    pid_t pid = -1;
    std::string folder;
    int input = -1;

    // Closes the input, so that a running job ends and a program handed
    // over to ends; whether it ended on its own.
    bool finish()
    {
        close(input);
        int status = 0;
        return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
};

// Starts a program whose job writes a frame file and a link to outside into
// its folder; returns once the program has ended as told (for Running, once
// the job's folder is made).
JobProgram startJob(Ending ending, const std::string& outside)
{
    int input[2], report[2];
    if (pipe(input) != 0 || pipe2(report, O_CLOEXEC) != 0)
        return {};
    fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        close(input[1]);
        close(report[0]);
        {
            TpPrivateWorkingFolder job;
            const std::string folder = qoOS::toUTF8(job.path());
            std::ofstream(folder + "/frame1.tiff") << "frame";
            if (folder.empty() || symlink(outside.c_str(), (folder + "/elsewhere").c_str()) != 0)
                _exit(1);
            const std::string line = folder + "\n";
            (void)!write(report[1], line.data(), line.size());
            if (ending == Ending::Killed)
                raise(SIGKILL);
            if (ending == Ending::HandedOver) {
                // The descriptors that close on exec are released only as the
                // new program first runs, after the report's end may already
                // have closed; so the new program writes a line first, then
                // becomes cat, which lives until its input closes.
                dup2(input[0], 0);
                dup2(report[1], 1);
                execlp("sh", "sh", "-c", "echo && exec cat >/dev/null", static_cast<char*>(nullptr));
                _exit(127);
            }
            char none;
            while (read(input[0], &none, 1) > 0) {
            }
        }
        _exit(0);
    }
    close(input[0]);
    close(report[1]);
    JobProgram program{child, std::string(), input[1]};
    char c;
    while (read(report[0], &c, 1) == 1 && c != '\n')
        program.folder += c;
    // The report's end closes as the program dies, or after the program it
    // became has written its line.
    std::string after;
    if (ending != Ending::Running)
        while (read(report[0], &c, 1) > 0)
            after += c;
    if (ending == Ending::HandedOver && after != "\n")
        program.folder.clear();
    close(report[0]);
    if (ending == Ending::Killed) {
        int status = 0;
        waitpid(child, &status, 0);
    }
    return program;
}

TEST_F(WorkingFolders, TheNextJobRemovesTheFolderAnEndedProgramsJobLeft)
{
    const struct
    {
        const char* name;
        Ending ending;
    } cases[] = {
        {"killed", Ending::Killed},
        {"handed over to a program that lives on", Ending::HandedOver},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        JobProgram left = startJob(c.ending, path("outside"));
        ASSERT_FALSE(left.folder.empty());
        ASSERT_TRUE(present(left.folder + "/frame1.tiff")) << "what the job left";

        TpPrivateWorkingFolder next;
        EXPECT_FALSE(present(left.folder));
        EXPECT_TRUE(present(qoOS::toUTF8(next.path())));
        EXPECT_EQ(readFile("outside/keep"), "precious") << "the link was followed";
        EXPECT_EQ(entryCount("outside"), 1);
        if (c.ending == Ending::HandedOver) {
            EXPECT_TRUE(left.finish()) << "the program ran";
        }
    }
}

TEST_F(WorkingFolders, AJobOfALiveProgramAndOtherEntriesStay)
{
    JobProgram running = startJob(Ending::Running, path("outside"));
    ASSERT_FALSE(running.folder.empty());
    // Entries of the shared folder that are no job's folder: a metadata
    // read's manifest, folders of other names, a link and a file of the
    // job folders' naming.
    std::ofstream(m_shared + "/manifest.xml") << "another reader's";
    const std::string others[] = {m_shared + "/manifest.xml", m_shared + "/job.short", m_shared + "/jobs.AbC123",
                                  m_shared + "/job.Link01", m_shared + "/job.File01"};
    ASSERT_EQ(mkdir(others[1].c_str(), 0700), 0);
    ASSERT_EQ(mkdir(others[2].c_str(), 0700), 0);
    ASSERT_EQ(symlink(path("outside").c_str(), others[3].c_str()), 0);
    std::ofstream(others[4]) << "a file";

    {
        TpPrivateWorkingFolder next;
        const std::string mine = qoOS::toUTF8(next.path());
        ASSERT_FALSE(mine.empty());
        EXPECT_TRUE(present(running.folder + "/frame1.tiff")) << "a running job's folder is kept";
        for (const std::string& other : others)
            EXPECT_TRUE(present(other)) << other;
        EXPECT_EQ(readFile("outside/keep"), "precious");

        // The running job, and this one, hold their folders against another's
        // next job too.
        TpPrivateWorkingFolder third;
        EXPECT_TRUE(present(running.folder + "/frame1.tiff"));
        EXPECT_TRUE(present(mine));
    }
    EXPECT_TRUE(running.finish());
    EXPECT_FALSE(present(running.folder)) << "the job removes its own folder as it ends";
    EXPECT_EQ(readFile("outside/keep"), "precious");
}

} // namespace
