#include "qoAction.h"

#include <memory>

#include "qoActionEvent.h"
#include "qoDebugOutput.h"
#include "qoFilename.h"
#include "qoPlaybackManager.h"
#include "qoUserFolders.h"

namespace {

// The process's trace of replayed events, made when the first event is
// described (which removes the previous run's file).  It lies in the
// application's folder of the user's caches, not in the working folder, and
// writes only when diagnostics are switched on; without a known home folder
// it would write to standard output.
qoDebugTools::qoDebugOutput& actionTrace()
{
    static const std::unique_ptr<qoDebugTools::qoDebugOutput> sTrace = [] {
        const qoOS::Filename folder = qoOS::getUserCachesDirectory(L"Devuro");
        const qoString::IString path =
            folder.path.isEmpty() ? qoString::IString() : qoOS::Filename::join(folder.path, L"ActionTrace.dbg");
        return std::make_unique<qoDebugTools::qoDebugOutput>(qoString::IString(L"actions"), path);
    }();
    return *sTrace;
}

} // namespace

qoAction::qoAction() : m_startTime(qoPlaybackManager::instance()->getTimeStamp()) {}

qoAction::~qoAction()
{
    for (qoActionEvent* event : m_events)
        delete event;
}

void qoAction::setProperties(qoDictionary*) {}

qoAction* qoAction::interruptAction()
{
    return nullptr;
}

qoDictionary* qoAction::properties()
{
    return nullptr;
}

void qoAction::describeEvents()
{
    for (m_eventCursor = m_events.begin(); m_eventCursor != m_events.end(); ++m_eventCursor)
        (*m_eventCursor)->describe(actionTrace());
}

void qoAction::setEvents(const qo::vector<qoActionEvent*>& events)
{
    if (&events == &m_events)
        return;
    for (qoActionEvent* event : m_events)
        delete event;
    m_events = events;
}

void qoAction::destroy(qoAction* action)
{
    delete action;
}
