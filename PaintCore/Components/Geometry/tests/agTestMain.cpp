#include "agSetup.h"

#include <gtest/gtest.h>

// The library is set up once per process, as the program does at start-up.
int main(int argc, char** argv)
{
    ag_init();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
