#pragma once

// The library's lock, error and abort hooks.  The library never locks, reports
// an error or asks whether to stop directly: it calls these, so that a host can
// put real ones in place.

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

// Asked by long computations (the subdivisions of intersections) between their
// steps whether the host wants them to stop.  Null at load: nothing asks to stop.
using agAbortHook = int (*)();
extern agAbortHook ag_check_abort_func;

// The abort hook's answer, non-zero meaning "stop"; 0 while no hook is set.
int ag_check_abort();
