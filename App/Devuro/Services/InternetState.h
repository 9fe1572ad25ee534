#pragma once

#include <chrono>
#include <functional>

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

// The caller's wait between its looks at the probe (11 of 100 ms); tests put
// the step of a clock of their own in its place.  Empty: the real wait.
using Pause = std::function<void(std::chrono::milliseconds)>;
void setPause(Pause pause);

} // namespace InternetState

// The probe; the data pointer is not read.
void InternetStateCheckThreadProc(void* data);
