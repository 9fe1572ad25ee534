#pragma once

// Whether the web can be reached, answered within about a second: a probe
// on a worker thread fetches the probe address of the settings, and the
// caller waits for it at most 1.1 s, assuming a connection when the probe is
// slow.  Without a probe address the answer is true and nothing is fetched,
// so that an unset address never turns pages into their offline form.
// Called from one thread (the main thread).
namespace InternetState {

bool connected();
// Whether the last probe still runs.
bool isProbing();
// Aborts a probe still running and joins it; at program end (also run at
// process exit).
void shutdown();

} // namespace InternetState

// The probe; the data pointer is not read.
void InternetStateCheckThreadProc(void* data);
