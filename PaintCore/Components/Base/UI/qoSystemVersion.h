#pragma once

// The operating-system version as one number, major x 256 + 0x600 + minor x 16
// + patch, that callers compare against to test for system features.  This
// platform has no version of that numbering, so the answer is 0, the value for
// a version that cannot be read.
int _GetSystemVersion();
