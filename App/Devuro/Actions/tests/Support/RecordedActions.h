#pragma once

#include <string>

// The playback manager's recorded actions are its list's own: destroys them
// and empties the list, as a test's teardown must.
void destroyRecordedActions();

// Loads the recording saved at path (UTF-8) and replays it at ten times its
// speed: the replay's errors, or -1 when it does not load or play.
int replayRecording(const std::string& path);
