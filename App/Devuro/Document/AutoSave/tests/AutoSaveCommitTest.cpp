// One auto-save commits as a whole: stopped at any step, the folder recovers
// to the previous save or the new one, never a mix.

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

#include "FaultyOutput.h"
#include "RunProgram.h"
#include "TpAutoSaveCommit.h"

namespace {

// What a save writes: two layer files and the two indexes, in commit order.
const std::vector<std::string> kFiles = {"0/1", "0/2", "0/index", "index"};

void writeSave(const std::string& folder, const std::string& content, bool staged)
{
    mkdir((folder + "/0").c_str(), 0755);
    for (const std::string& file : kFiles) {
        const std::string name = staged ? TpAutoSaveCommit::stagedName(file) : file;
        writeFileBytes(folder + "/" + name, std::vector<unsigned char>(content.begin(), content.end()));
    }
}

// The save the folder holds: the content all its files share, or "mixed".
std::string heldSave(const std::string& folder)
{
    std::string held;
    for (const std::string& file : kFiles) {
        const std::vector<unsigned char> bytes = readFileBytes(folder + "/" + file);
        const std::string content(bytes.begin(), bytes.end());
        if (!held.empty() && content != held)
            return "mixed";
        held = content;
    }
    return held;
}

struct Stop
{
};

TEST(AutoSaveCommit, StoppedAtAnyStepTheFolderRecoversToOneWholeSave)
{
    const int steps = 1 + int(kFiles.size());
    for (int stopAt = 0; stopAt <= steps + 1; ++stopAt) {
        SCOPED_TRACE(stopAt);
        TestFolder folder;
        writeSave(folder.path(), "previous", false);
        writeSave(folder.path(), "new", true);
        // Half-written temporaries of both writers, as a kill leaves them.
        for (const char* temporary : {"0/.1.new.x7Qa2Z", "index.new.4242.3.tmp"})
            writeFileBytes(folder.file(temporary), {'h', 'a', 'l', 'f'});
        // 0: stopped before the commit; steps + 1: not stopped.
        bool committed = false;
        if (stopAt > 0) {
            try {
                committed = TpAutoSaveCommit::commit(folder.path(), kFiles, [&](int step) {
                    if (step == stopAt)
                        throw Stop();
                });
            } catch (const Stop&) {
                committed = true;
            }
        }
        const bool finished = TpAutoSaveCommit::recover(folder.path());
        EXPECT_EQ(heldSave(folder.path()), committed ? "new" : "previous");
        EXPECT_EQ(finished, committed && stopAt <= steps);
        for (const auto& [name, bytes] : filesUnder(folder.path()))
            EXPECT_EQ(name.find(".new"), std::string::npos) << "left staged: " << name;
        EXPECT_FALSE(TpAutoSaveCommit::recover(folder.path())) << "nothing left to finish";
    }
}

// What failed saves left that their clean-up could not remove (a full or
// unwritable disk): staged files of other layers and both writers'
// half-written temporaries.  The next commit clears them and keeps the rest.
TEST(AutoSaveCommit, ACommitClearsWhatEarlierSavesLeft)
{
    TestFolder folder;
    writeSave(folder.path(), "previous", false);
    writeSave(folder.path(), "new", true);
    const char* const left[] = {"0/7.new", "index.new.4242.3.tmp", "0/index.new.4242.4.tmp", "0/.7.new.x7Qa2Z"};
    for (const char* file : left)
        writeFileBytes(folder.file(file), {'o', 'l', 'd'});
    // Not the save's: the marks and whatever else the program keeps there.
    const char* const kept[] = {"auto_recover_off", "crashed", "lock"};
    for (const char* file : kept)
        writeFileBytes(folder.file(file), {'k'});
    ASSERT_TRUE(TpAutoSaveCommit::commit(folder.path(), kFiles));
    EXPECT_EQ(heldSave(folder.path()), "new");
    for (const auto& [name, bytes] : filesUnder(folder.path()))
        EXPECT_EQ(name.find(".new"), std::string::npos) << "left: " << name;
    for (const char* file : kept)
        EXPECT_EQ(readFileBytes(folder.file(file)), std::vector<unsigned char>{'k'}) << file;
}

TEST(AutoSaveCommit, AMarkerFromDiskNeverReachesOutsideTheFolder)
{
    TestFolder folder;
    mkdir(folder.file("Autosave").c_str(), 0755);
    writeFileBytes(folder.file("outside"), {'o', 'l', 'd'});
    writeFileBytes(folder.file("outside.new"), {'n', 'e', 'w'});
    const std::string marker = "../outside\n/etc/passwd\n0/../../outside\n";
    writeFileBytes(folder.file("Autosave/commit"), std::vector<unsigned char>(marker.begin(), marker.end()));
    EXPECT_TRUE(TpAutoSaveCommit::recover(folder.file("Autosave")));
    EXPECT_EQ(readFileBytes(folder.file("outside")), (std::vector<unsigned char>{'o', 'l', 'd'}));
    EXPECT_EQ(readFileBytes(folder.file("outside.new")), (std::vector<unsigned char>{'n', 'e', 'w'}));
}

} // namespace
