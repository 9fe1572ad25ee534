// The atomic output's commit: the file's data synced before the rename, and
// the folder synced after it, so that the new name survives a power loss.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "RunProgram.h"
#include "qoAtomicOutputFile.h"
#include "qoOutputFileIO.h"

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

} // namespace
