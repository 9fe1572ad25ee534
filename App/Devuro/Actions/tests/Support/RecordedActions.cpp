/*
 * Empties or replays the recording that the one shared playback manager holds.
 */
#include "RecordedActions.h"

#include "qoAction.h"
#include "qoActionIO.h"
#include "qoActionList.h"
#include "qoPlaybackManager.h"
#include "qoPlaybackStats.h"

void destroyRecordedActions()
{
    qoActionList& recorded = qoPlaybackManager::instance()->getActions();
    // The actions go before the list is cleared, since clearing first would lose the pointers
    // needed to destroy them.
    for (int i = 0; i < recorded.numItems(); ++i)
        qoAction::destroy(recorded.at(i));
    recorded.clearList();
}

int replayRecording(const std::string& path)
{
    if (!qoActionIO::instance()->loadActionsFromFile(qoString::IString(path.c_str(), qoString::UTF8)))
        return -1;
    qoPlaybackManager& playback = *qoPlaybackManager::instance();
    playback.setPlaybackSpeed(10);
    qoPlaybackStats stats;
    const bool played = playback.playback(stats);
    // Put back whether or not the replay succeeded, as the manager is shared and would carry the
    // speed into later playbacks.
    playback.setPlaybackSpeed(1);
    return played ? stats.numErrors() : -1;
}
