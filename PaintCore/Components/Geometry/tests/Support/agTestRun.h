#pragma once

// The run of a geometry test program, which each program's main hands over to.
// The library is set up once per process, as the program does at start-up, and
// cleaned up at the end, so that nothing the library keeps outlives the run.
int agRunTests(int argc, char** argv);
