/*
 * Passes the command line to agRunTests and returns its result as exit code.
 */
#include "agTestRun.h"

int main(int argc, char** argv)
{
    return agRunTests(argc, argv);
}
