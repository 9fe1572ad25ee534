// The atomic output's commit: the file's data synced before the rename, and
// the folder synced after it, so that the new name survives a power loss.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <sys/stat.h>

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

} // namespace
