/*
 * Runs a rename that refuses to overwrite through three situations, each in a folder of its own,
 * and checks the returned code together with what both names hold afterwards.
 */
#include <gtest/gtest.h>

#include "TempTree.h"
#include "qoFile.h"
#include "qoFileMoveNoReplace.h"

namespace {

class MoveNoReplace : public TempTree
{
};

TEST_F(MoveNoReplace, MovesOnlyOntoAFreeName)
{
    struct Case {
        const char* name;
        bool sourceExists;
        bool targetExists;
        int expectedCode;
        const char* expectedSource; // contents afterwards
        const char* expectedTarget;
    };
    // The names double as folder names, so each row needs a different one, or it would find the
    // files of an earlier row.
    const Case cases[] = {
        {"free target", true, false, qoOS::File::ErrNone, "<missing>", "source"},
        {"taken target stays", true, true, qoOS::File::ErrFileExists, "source", "target"},
        {"missing source", false, false, qoOS::File::ErrDoesNotExist, "<missing>", "<missing>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = c.name;
        makeDir(folder);
        if (c.sourceExists)
            writeFile(folder + "/a", "source");
        if (c.targetExists)
            writeFile(folder + "/b", "target");
        const qoUtil::Error error = qoOS::moveFileNoReplace(qoOS::Filename(wide(folder + "/a")),
                                                            qoOS::Filename(wide(folder + "/b")));
        EXPECT_EQ(error.code(), c.expectedCode);
        // An absent name is expected to read as "<missing>", so one comparison covers both absence
        // and contents.
        EXPECT_EQ(readFile(folder + "/a"), c.expectedSource);
        EXPECT_EQ(readFile(folder + "/b"), c.expectedTarget);
    }
}

} // namespace
