#pragma once

// The library's lock and error hooks.  The library never locks or reports an
// error directly: it calls these, so that a host can put real ones in place.

// Bracket the library's process-wide pools and the release of shared geometry.
// Both do nothing by default: the library is used from one thread at a time.
using agLockHook = void (*)();
extern agLockHook ag_lock;
extern agLockHook ag_unlock;

// Reports error `number` (its occurrence, error class and severity come with it)
// into the caller's status cell.  The default stores the number, or 1 for 0, into
// *status when status is given and returns that value.
using agErrorHook = int (*)(int number, int occurrence, int errorClass, int severity, int* status);
extern agErrorHook ag_error;
