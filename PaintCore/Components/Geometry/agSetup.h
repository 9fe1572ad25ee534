#pragma once

// The library's once-only set-up.  It stands above every part of the library,
// since it registers the classes of each; what the parts below need of the
// process (the set-up thread, the clean-up list and ag_cleanup) is in
// agProcess.h.
//
// The program calls ag_init once at start-up, before any other call of the
// library, and ag_cleanup once at shutdown; test programs call both in their
// main.

// The first call builds the binomial table (and fills the binomial cache), writes
// the tolerances, registers every class and installs the stdio stream hooks and
// the standard-output print hook; later calls change nothing.  Returns 0.
int ag_init();
