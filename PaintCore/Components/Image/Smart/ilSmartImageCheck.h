#pragma once

#include "ilSmartImageFlags.h"

// The consistency checks of the paging machinery (pages, page cache, page
// table, smart image).  A failed check sets the assertion latch
// ilSmartImageFlags::GoingDown and the operation goes on as far as its data
// allows; once the latch is set no further check is evaluated.  Checks never
// stop the program.  Their lines ("ZUZ: ...", "Pintaro: ...") go to standard
// output, or to a sink that a test installs.
namespace ilSmartImageCheck {

// True while checks are evaluated: the latch is clear.
inline bool active()
{
    return ilSmartImageFlags::GoingDown == 0;
}

// Records a failed check.
void fail();

// ok, unchanged; a false one fails the check.
bool verify(bool ok);

// Prints one diagnostic text (a newline is added when it has none at its end).
void report(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Where report writes: the text as formatted, without the added newline.
using Sink = void (*)(const char* text);
// Null restores standard output; returns the sink that was in place.
Sink setSink(Sink sink);

} // namespace ilSmartImageCheck
