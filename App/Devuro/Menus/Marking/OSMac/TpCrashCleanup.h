#pragma once

// The clean-up that the crash reporter calls last inside its fatal-signal
// handler.  The document in memory may be what the crash damaged and the
// interface may be stuck, so nothing is shown, saved or marked clean: the
// crash is marked for auto-save, whose folder the next start restores from,
// and the process ends at once with the crash status.  Async-signal-safe.
[[noreturn]] void cleanup();

// At start-up, before the reporter is armed: auto-save's crash mark, which
// cleanup() calls (async-signal-safe), or null for none.
void setCrashCleanupMark(void (*markCrash)());
