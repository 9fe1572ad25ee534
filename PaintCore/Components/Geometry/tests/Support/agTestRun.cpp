/*
 * Sets up the library, runs GoogleTest and cleans up before returning its result.
 */
#include "agTestRun.h"

#include "agProcess.h"
#include "agSetup.h"

#include <gtest/gtest.h>

int agRunTests(int argc, char** argv)
{
    ag_init();
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    ag_cleanup();
    return result;
}
