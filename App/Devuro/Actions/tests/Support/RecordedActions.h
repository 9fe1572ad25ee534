#pragma once

// The playback manager's recorded actions are its list's own: destroys them
// and empties the list, as a test's teardown must.
void destroyRecordedActions();
