#include "RecordedActions.h"

#include "qoAction.h"
#include "qoActionList.h"
#include "qoPlaybackManager.h"

void destroyRecordedActions()
{
    qoActionList& recorded = qoPlaybackManager::instance()->getActions();
    for (int i = 0; i < recorded.numItems(); ++i)
        qoAction::destroy(recorded.at(i));
    recorded.clearList();
}
