/*
 * Passes the list on between the playback manager's start and stop of a load, so the actions
 * arrive while a load is open.
 */
#include "LoadedRecording.h"

#include "qoActionList.h"
#include "qoPlaybackManager.h"

void loadAsRecording(qoActionList& list)
{
    qoPlaybackManager& playback = *qoPlaybackManager::instance();
    playback.startLoadFromFile();
    playback.setActions(list);
    playback.setDuration(0);
    playback.stopLoadFromFile();
}
