#pragma once

class qoActionList;

// Hands the list's actions to the playback manager as a recording read from
// a file (of no duration), ready to be played.
void loadAsRecording(qoActionList& list);
