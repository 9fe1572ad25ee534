// A copy writes a temporary file beside its destination: every name the
// file system takes copies, and what a killed copy left goes with the next
// copy to that destination.

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <vector>

#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "LongNames.h"
#include "TempTree.h"
#include "qoFile.h"
#include "qoTemporaryBeside.h"

using qoOS::File;

namespace {

class CopyTemporary : public TempTree
{
protected:
    int copy(std::string const& from, std::string const& to)
    {
        File source(wide(from));
        File target(wide(to));
        return source.copyTo(target).code();
    }

    // The names in a folder, without "." and "..".
    std::vector<std::string> namesIn(std::string const& relative) const
    {
        std::vector<std::string> names;
        if (DIR* dir = opendir(path(relative).c_str())) {
            while (const dirent* entry = readdir(dir))
                if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
                    names.push_back(entry->d_name);
            closedir(dir);
        }
        return names;
    }
};

// Every name a file system takes (255 bytes here), new or replaced, and as a
// link in a copied tree; nothing is left beside it.
TEST_F(CopyTemporary, NamesUpToTheLongestTheFolderTakesCopy)
{
    const mode_t mask = umask(027);
    writeFile("first", "first copy");
    writeFile("second", "second copy");
    for (const LongName& c : namesUpToTheLongest(".zip")) {
        SCOPED_TRACE(c.name);
        makeDir("to");
        const std::string target = "to/" + c.leaf;
        EXPECT_EQ(copy("first", target), 0);
        EXPECT_EQ(readFile(target), "first copy");
        struct stat st = {};
        EXPECT_EQ(stat(path(target).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0640u) << "a new file's permissions";
        EXPECT_EQ(copy("second", target), 0);
        EXPECT_EQ(readFile(target), "second copy");
        EXPECT_EQ(namesIn("to"), std::vector<std::string>{c.leaf});

        makeDir("tree");
        makeLink("elsewhere", "tree/" + c.leaf);
        EXPECT_EQ(copy("tree", "tree copy"), 0);
        EXPECT_TRUE(isLink("tree copy/" + c.leaf));
        EXPECT_EQ(namesIn("tree copy"), std::vector<std::string>{c.leaf});
        ASSERT_EQ(File(wide("to")).deleteSelf(0).code(), 0);
        ASSERT_EQ(File(wide("tree")).deleteSelf(0).code(), 0);
        ASSERT_EQ(File(wide("tree copy")).deleteSelf(0).code(), 0);
    }
    umask(mask);

    // A name longer than the file system takes says so, and nothing is made.
    makeDir("to");
    EXPECT_EQ(copy("first", "to/" + std::string(252, 'n') + ".zip"), File::ErrPathTooLong);
    EXPECT_TRUE(namesIn("to").empty());
}

// A copy killed part way: the system stops the child at the file size limit
// while it writes the copy's temporary file.
void killedCopy(std::string const& from, std::string const& to)
{
    fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        const rlimit none = {0, 0}, small = {4096, 4096};
        setrlimit(RLIMIT_CORE, &none);
        setrlimit(RLIMIT_FSIZE, &small);
        File source(toIString(from));
        File target(toIString(to));
        source.copyTo(target);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "the copy ran to its end";
}

// What killed copies left goes with the next copy to their destination;
// another destination's, and a temporary file a running writer holds, stay.
TEST_F(CopyTemporary, TheNextCopyRemovesWhatAKilledCopyLeft)
{
    writeFile("large", std::string(65536, 'l'));
    writeFile("small", "small");
    for (const std::string& leaf : {std::string("brushes.zip"), std::string(246, 'n') + ".zip"}) {
        SCOPED_TRACE(leaf.size());
        makeDir("to");
        std::string running;
        const int held = qoOS::openTemporaryBeside(path("to/" + leaf), running);
        ASSERT_NE(held, -1);
        killedCopy(path("large"), path("to/" + leaf));
        killedCopy(path("large"), path("to/other.zip"));
        const std::vector<std::string> left = namesIn("to");
        ASSERT_EQ(left.size(), 3u) << "the running writer's and what the killed copies left";
        const std::string leftOfOther = *std::find_if(
            left.begin(), left.end(), [](const std::string& name) { return name.find("other") != std::string::npos; });

        EXPECT_EQ(copy("small", "to/" + leaf), 0);
        EXPECT_EQ(readFile("to/" + leaf), "small");
        std::vector<std::string> expected = {leaf, leftOfOther, running.substr(running.rfind('/') + 1)};
        std::vector<std::string> found = namesIn("to");
        std::sort(expected.begin(), expected.end());
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, expected);
        close(held);
        ASSERT_EQ(File(wide("to")).deleteSelf(0).code(), 0);
    }
}

} // namespace
