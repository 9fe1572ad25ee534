/*
 * Fills a fresh table through PntInstallHostFunctions and calls the entries as the engine would,
 * comparing the total with the system service's own figure.
 */
#include <gtest/gtest.h>

#include "PntHostFunctions.h"
#include "qoSysInfo.h"

namespace {

TEST(PntHostFunctions, InstalledTableAnswersFromTheSystemServices)
{
    PntCallBackTable table;
    PntInstallHostFunctions(table);
    // The four slot checks are fatal because calling a null entry below would crash the test
    // program.
    ASSERT_NE(table.m_totalPhysicalMemory, nullptr);
    ASSERT_NE(table.m_availablePhysicalMemory, nullptr);
    ASSERT_NE(table.m_cellDebug, nullptr);
    ASSERT_NE(table.m_getSwapFileName, nullptr);

    const std::int64_t total = table.m_totalPhysicalMemory();
    EXPECT_EQ(total, static_cast<std::int64_t>(qoOS::sysInfo()->totalPhysicalMemory()));
    EXPECT_GT(total, 0);
    const std::int64_t available = table.m_availablePhysicalMemory();
    EXPECT_GT(available, 0);
    EXPECT_LE(available, total);
    // A silent instance trace in the flat memory image.
    EXPECT_EQ(table.m_cellDebug(), 0);
}

} // namespace
