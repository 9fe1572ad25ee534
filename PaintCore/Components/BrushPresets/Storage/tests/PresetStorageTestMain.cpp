#include <gtest/gtest.h>

#include "PresetDatabase.h"
#include "PresetTestSupport.h"

// SQLite's configuration must come before any other SQLite call of the process.
int main(int argc, char** argv)
{
    PresetDatabase::initialize(nullptr);
    PresetTest::setScriptFolder(BRUSHPRESETS_TEST_DATA);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
