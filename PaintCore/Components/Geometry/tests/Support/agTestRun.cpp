#include "agSetup.h"

#include <gtest/gtest.h>

// The library is set up once per process, as the program does at start-up, and
// cleaned up at its end, so that nothing the library keeps outlives the run.
int main(int argc, char** argv)
{
    ag_init();
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    ag_cleanup();
    return result;
}
