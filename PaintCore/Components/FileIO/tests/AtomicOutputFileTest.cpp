// The atomic output: the file's data synced before the rename and the folder
// after it, so that the new name survives a power loss; the temporary files
// of names up to the longest a folder takes, and of killed saves; the commit
// as a task's point of no return.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "LongNames.h"
#include "RunProgram.h"
#include "qoAtomicOutputFile.h"
#include "qoOutputFileIO.h"
#include "qoUtilAsyncTaskProgress.h"

namespace {

// Notes each sync: whether it synced a folder, and what the target held then.
class SyncRecorder : public qoOutputFileIO
{
public:
    explicit SyncRecorder(std::string target) : m_target(std::move(target)) { install(this); }
    ~SyncRecorder() override { install(nullptr); }

    int sync(int fd) override
    {
        struct stat status;
        const bool folder = fstat(fd, &status) == 0 && S_ISDIR(status.st_mode);
        const std::vector<unsigned char> bytes = readFileBytes(m_target);
        syncs.push_back({folder, std::string(bytes.begin(), bytes.end())});
        return qoOutputFileIO::sync(fd);
    }

    struct Sync
    {
        bool folder;
        std::string target;
    };
    std::vector<Sync> syncs;

private:
    std::string m_target;
};

TEST(AtomicOutputFile, CommitSyncsTheDataBeforeTheRenameAndTheFolderAfterIt)
{
    TestFolder folder;
    const std::string target = folder.file("picture.tif");
    ASSERT_TRUE(writeFileBytes(target, {'o', 'l', 'd'}));
    SyncRecorder recorder(target);
    qoAtomicOutputFile output(qoOS::Filename(qoString::IString(target.c_str(), qoString::UTF8)));
    ASSERT_TRUE(output.open());
    ASSERT_TRUE(output.write("new", 3));
    ASSERT_TRUE(output.commit());

    ASSERT_EQ(recorder.syncs.size(), 2u);
    EXPECT_FALSE(recorder.syncs[0].folder);
    EXPECT_EQ(recorder.syncs[0].target, "old");
    EXPECT_TRUE(recorder.syncs[1].folder);
    EXPECT_EQ(recorder.syncs[1].target, "new");
}

qoOS::Filename filename(const std::string& path)
{
    return qoOS::Filename(qoString::IString(path.c_str(), qoString::UTF8));
}

bool present(const std::string& path)
{
    struct stat status;
    return lstat(path.c_str(), &status) == 0;
}

// A save killed part way left its temporary file beside the document; the
// next save of that document removes what no running save holds.
TEST(AtomicOutputFile, TheNextSaveRemovesTheTemporaryFilesOfKilledSaves)
{
    TestFolder folder;
    const std::string target = folder.file("picture.tif");
    ASSERT_TRUE(writeFileBytes(target, {'o', 'l', 'd'}));
    // A save killed: a process that ends holding its output open.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        qoAtomicOutputFile output(filename(target));
        _exit(output.open() && output.write("part", 4) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_EQ(WEXITSTATUS(status), 0);
    std::vector<std::string> left = {folder.file(".picture.tif.Kill01")};
    ASSERT_TRUE(writeFileBytes(left[0], {'p'}));
    if (DIR* dir = opendir(folder.path().c_str())) {
        while (const dirent* entry = readdir(dir))
            if (std::string(entry->d_name).compare(0, 13, ".picture.tif.") == 0 && left[0] != folder.file(entry->d_name))
                left.push_back(folder.file(entry->d_name));
        closedir(dir);
    }
    ASSERT_EQ(left.size(), 2u) << "what a kill leaves";

    // Not ours to take: a running save's file, other documents' and other
    // names, a folder of the naming.
    qoAtomicOutputFile running(filename(target));
    ASSERT_TRUE(running.open());
    const std::vector<std::string> kept = {folder.file(".other.tif.AbC123"), folder.file(".picture.tif.AbC12"),
                                           folder.file("picture.tif.AbC123")};
    for (const std::string& path : kept)
        ASSERT_TRUE(writeFileBytes(path, {'k'}));
    ASSERT_EQ(mkdir(folder.file(".picture.tif.Folder").c_str(), 0700), 0);

    qoAtomicOutputFile next(filename(target));
    ASSERT_TRUE(next.open());
    ASSERT_TRUE(next.write("new", 3));
    ASSERT_TRUE(next.commit());
    for (const std::string& path : left)
        EXPECT_FALSE(present(path)) << path;
    EXPECT_TRUE(present(running.temporaryPath())) << "a running save keeps its file";
    for (const std::string& path : kept)
        EXPECT_TRUE(present(path)) << path;
    EXPECT_TRUE(present(folder.file(".picture.tif.Folder")));
    const std::vector<unsigned char> bytes = readFileBytes(target);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "new");

    ASSERT_TRUE(running.write("later", 5));
    EXPECT_TRUE(running.commit()) << "the running save still ends well";

    // The folder-wide sweep, as at start-up, below the folder too.
    ASSERT_EQ(mkdir(folder.file("inner").c_str(), 0700), 0);
    ASSERT_TRUE(writeFileBytes(folder.file("inner/.layer1.xyzXYZ"), {'s'}));
    qoAtomicOutputFile held(filename(folder.file("inner/layer2")));
    ASSERT_TRUE(held.open());
    qoAtomicOutputFile::removeStaleTemporaries(folder.path(), true);
    EXPECT_FALSE(present(folder.file("inner/.layer1.xyzXYZ")));
    EXPECT_FALSE(present(folder.file(".other.tif.AbC123")));
    EXPECT_TRUE(present(held.temporaryPath()));
    EXPECT_TRUE(present(folder.file(".picture.tif.AbC12")));
}

// The names in a folder, without "." and "..", sorted.
std::vector<std::string> namesIn(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(dir))
            if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
                names.push_back(entry->d_name);
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string text(const std::vector<unsigned char>& bytes) { return std::string(bytes.begin(), bytes.end()); }

std::string leafOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// Whether text is well-formed UTF-8: each lead byte followed by as many
// continuation bytes as it announces.
bool wellFormedUtf8(const std::string& text)
{
    for (size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        const size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + length > text.size())
            return false;
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xc0) != 0x80)
                return false;
        i += length;
    }
    return true;
}

// A save that ends without its commit, in a child process that exits (as
// when killed); the temporary file it leaves.
std::string killedSave(const std::string& target)
{
    int report[2];
    if (pipe(report) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        close(report[0]);
        qoAtomicOutputFile output(filename(target));
        if (!output.open() || !output.write("part", 4))
            _exit(1);
        const std::string path = output.temporaryPath();
        (void)!write(report[1], path.data(), path.size());
        _exit(0);
    }
    close(report[1]);
    std::string path;
    char buffer[512];
    for (ssize_t n; (n = read(report[0], buffer, sizeof buffer)) > 0;)
        path.append(buffer, size_t(n));
    close(report[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? path : std::string();
}

// Every name a file system takes (up to 255 bytes here) saves, its temporary
// file hidden beside it under a name the file system takes too.
TEST(AtomicOutputFile, NamesUpToTheLongestTheFolderTakesSave)
{
    for (const LongName& c : namesUpToTheLongest(".tif")) {
        SCOPED_TRACE(c.name);
        TestFolder folder;
        const std::string target = folder.file(c.leaf);
        ASSERT_TRUE(writeFileBytes(target, {'o', 'l', 'd'}));
        qoAtomicOutputFile output(filename(target));
        ASSERT_TRUE(output.open());
        const std::string temporary = output.temporaryPath();
        EXPECT_EQ(temporary.substr(0, folder.path().size() + 1), folder.path() + "/");
        EXPECT_EQ(leafOf(temporary)[0], '.');
        EXPECT_LE(leafOf(temporary).size(), 255u);
        EXPECT_TRUE(wellFormedUtf8(leafOf(temporary))) << "cut inside a character: " << leafOf(temporary);
        ASSERT_TRUE(output.write("new", 3));
        ASSERT_TRUE(output.commit());
        EXPECT_EQ(text(readFileBytes(target)), "new");
        EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{c.leaf});
    }

    // A name longer than the file system takes is refused before anything is
    // written, with the system's reason.
    TestFolder folder;
    const std::string target = folder.file(std::string(252, 'n') + ".tif");
    qoUtil::AsyncTaskProgress task;
    qoAtomicOutputFile::TaskScope scope(filename(target), task);
    qoAtomicOutputFile output(filename(target));
    EXPECT_FALSE(output.open());
    EXPECT_EQ(scope.error(), ENAMETOOLONG);
    EXPECT_TRUE(namesIn(folder.path()).empty());
}

// The temporary files of long names are told apart by the whole name, so that
// a save removes the stale ones of its own target only.
TEST(AtomicOutputFile, TheNextSaveOfALongNameRemovesOnlyItsOwnStaleFiles)
{
    TestFolder folder;
    const std::string first = folder.file(std::string(250, 'x') + "1.tif");
    const std::string second = folder.file(std::string(250, 'x') + "2.tif");
    const std::string firstLeft = killedSave(first), secondLeft = killedSave(second);
    ASSERT_FALSE(firstLeft.empty());
    ASSERT_FALSE(secondLeft.empty());
    ASSERT_NE(firstLeft, secondLeft);
    ASSERT_TRUE(present(firstLeft) && present(secondLeft));

    qoAtomicOutputFile next(filename(first));
    ASSERT_TRUE(next.open());
    EXPECT_FALSE(present(firstLeft));
    EXPECT_TRUE(present(secondLeft)) << "another document's";
    ASSERT_TRUE(next.write("new", 3));
    ASSERT_TRUE(next.commit());

    qoAtomicOutputFile::removeStaleTemporaries(folder.path(), false);
    EXPECT_FALSE(present(secondLeft)) << "the folder-wide sweep knows the long names' temporaries";
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{leafOf(first)});
}

// A save whose process hands over to another program as it ends (as a crash
// starts the crash report's program, which may stay up for long): the
// temporary file and its lock do not pass to that program, so the next save
// knows the file for a dead save's.
TEST(AtomicOutputFile, AProgramASaveStartedKeepsNoHoldOnItsTemporaryFile)
{
    TestFolder folder;
    const std::string target = folder.file("picture.tif");
    ASSERT_TRUE(writeFileBytes(target, {'o', 'l', 'd'}));
    int input[2], started[2];
    ASSERT_EQ(pipe(input), 0);
    ASSERT_EQ(pipe2(started, O_CLOEXEC), 0);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        qoAtomicOutputFile output(filename(target));
        if (!output.open() || !output.write("part", 4))
            _exit(1);
        // What closes on exec is released only as the new program first
        // runs, so the word comes from that program; then it becomes cat,
        // which lives until its input closes.
        dup2(input[0], 0);
        dup2(started[1], 1);
        close(input[0]);
        close(input[1]);
        close(started[0]);
        execlp("sh", "sh", "-c", "echo && exec cat >/dev/null", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(input[0]);
    close(started[1]);
    std::string word;
    char c;
    while (read(started[0], &c, 1) == 1)
        word += c;
    close(started[0]);
    ASSERT_EQ(word, "\n") << "the program the save's process became wrote its line";
    std::vector<std::string> left = namesIn(folder.path());
    ASSERT_EQ(left.size(), 2u) << "the document and what the save left";

    qoAtomicOutputFile next(filename(target));
    ASSERT_TRUE(next.open());
    ASSERT_TRUE(next.write("new", 3));
    ASSERT_TRUE(next.commit());
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"picture.tif"}) << "the stale file stays";
    close(input[1]);
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the program ran";
}

// Within a task's scope the commit is the task's point of no return: a cancel
// before it keeps the previous file, one after it is refused; outputs over
// other targets (a flipbook's frame files) are none of the task's.
TEST(AtomicOutputFile, ATasksScopeMakesTheCommitItsPointOfNoReturn)
{
    const struct
    {
        const char* name;
        bool cancelFirst;
        bool otherTarget;
        const char* kept;
    } cases[] = {
        {"cancelled before the commit", true, false, "old"},
        {"committed, then cancelled", false, false, "new"},
        {"another target under a cancelled task", true, true, "new"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestFolder folder;
        const std::string target = folder.file("picture.tif");
        const std::string written = c.otherTarget ? folder.file("frame.tif") : target;
        ASSERT_TRUE(writeFileBytes(written, {'o', 'l', 'd'}));
        qoUtil::AsyncTaskProgress task;
        qoAtomicOutputFile::TaskScope scope(filename(target), task);
        qoAtomicOutputFile output(filename(written));
        ASSERT_TRUE(output.open());
        ASSERT_TRUE(output.write("new", 3));
        if (c.cancelFirst)
            task.cancel();
        const bool changed = std::string(c.kept) == "new";
        EXPECT_EQ(output.commit(), changed);
        task.cancel();
        EXPECT_EQ(task.cancelled(), c.cancelFirst || !changed) << "a cancel after the commit is refused";
        EXPECT_EQ(text(readFileBytes(written)), c.kept);
        EXPECT_EQ(namesIn(folder.path()).size(), 1u) << "a temporary file is left";
        EXPECT_EQ(scope.error(), 0);
    }

    // A target the rename cannot replace: the scope keeps the system's reason.
    TestFolder folder;
    const std::string target = folder.file("picture.tif");
    ASSERT_EQ(mkdir(target.c_str(), 0700), 0);
    ASSERT_TRUE(writeFileBytes(target + "/inside", {'k'}));
    qoUtil::AsyncTaskProgress task;
    qoAtomicOutputFile::TaskScope scope(filename(target), task);
    qoAtomicOutputFile output(filename(target));
    ASSERT_TRUE(output.open());
    ASSERT_TRUE(output.write("new", 3));
    EXPECT_FALSE(output.commit());
    EXPECT_EQ(scope.error(), EISDIR);
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"picture.tif"});
}

} // namespace
