#pragma once

// This test program replaces operator new with one that counts its calls, so
// that an evaluation that allocates anywhere shows.  (In a file of its own: a
// replacement inlined beside its callers draws false allocator warnings.)

// The calls of operator new so far.
long agNewCount();
