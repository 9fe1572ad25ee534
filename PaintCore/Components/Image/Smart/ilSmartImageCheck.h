#pragma once

#include "ilSmartImageFlags.h"

namespace qoOS {
class AppOutputStream;
}

// The consistency checks of the paging machinery (pages, page cache, page
// table, smart image).  A failed check sets the assertion latch
// ilSmartImageFlags::GoingDown and the operation goes on as far as its data
// allows; once the latch is set no further check is evaluated.  Checks never
// stop the program.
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

// Prints one diagnostic text ("ZUZ: ...", "Pintaro: ..."); a newline is added
// when it has none at its end.
void report(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Where the diagnostics go: standard output until a destination is set.
qoOS::AppOutputStream& Messages();

} // namespace ilSmartImageCheck
