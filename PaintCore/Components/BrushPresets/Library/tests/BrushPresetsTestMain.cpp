#include <gtest/gtest.h>

#include "BrushPresetDb.h"
#include "PresetTestSupport.h"

namespace {

qoString::IString nextTestId()
{
    static int counter = 0;
    qoString::IString id;
    id.format(L"TESTID%06d", ++counter);
    return id;
}

} // namespace

// SQLite's configuration must come before any other SQLite call of the process.
int main(int argc, char** argv)
{
    BrushPresetDb::initialize(&nextTestId, nullptr);
    PresetTest::setScriptFolder(BRUSHPRESETS_TEST_DATA);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
