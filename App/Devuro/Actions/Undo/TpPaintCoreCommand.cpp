/*
 * Ties each engine undo record to a command in the application's history. The engine announces a
 * record id through addUndoOperCallback(); on the main thread it becomes a command at once, on
 * other threads it is queued under a lock. The queue is emptied by addWaitingRecords(), which runs
 * when a task returns, before a new main-thread record is added and before the current group
 * changes, so that order and grouping are kept.
 */
#include "TpPaintCoreCommand.h"

#include <mutex>
#include <thread>
#include <vector>

#include "PaintManager.h"
#include "PaintUndoList.h"
#include "TpDevuroDocument.h"
#include "TpDocumentManager.h"
#include "TpPanesLink.h"
#include "TpThreadedTaskRunner.h"
#include "qoUndoManager.h"

namespace {

// Static initialisation runs on the thread that runs main.
const std::thread::id sMainThread = std::this_thread::get_id();

bool onMainThread()
{
    return std::this_thread::get_id() == sMainThread;
}

// The records announced on other threads, oldest first.
std::mutex sWaitingLock;
std::vector<unsigned int> sWaiting;

// Null when there is no database or it is not a PntUndoList; callers then act as if the record
// were not there.
PntUndoList* engineUndoList()
{
    return dynamic_cast<PntUndoList*>(PaintUndoList());
}

void markDocumentChanged()
{
    if (TpDevuroDocument* document = TpDocumentManager::theOne()->currentDevuroDocument())
        document->setDirty(true);
}

// A document task's records are handed on as soon as the task returns.
const bool sDrainsAfterTasks = (TpThreadedTaskRunner::setReturnHook(&TpPaintCoreCommand::addWaitingRecords), true);

} // namespace

qoUndo::Group* TpPaintCoreCommand::sm_group = nullptr;

TpPaintCoreCommand::TpPaintCoreCommand(qoUndo::Group* group, unsigned int id) : qoUndo::Command(group, nullptr), m_id(id)
{
}

TpPaintCoreCommand::~TpPaintCoreCommand()
{
    // An id of 0 counts as no record here and in the undo, redo and size methods.
    if (!m_id)
        return;
    if (PntUndoList* list = engineUndoList())
        list->FlushUndoDatabase(m_id, true);
}

bool TpPaintCoreCommand::commandDoIt()
{
    if (!m_id)
        return false;
    PaintCore.ClearBrushPreview(false, false);
    bool refresh = false;
    PntUndoList* list = engineUndoList();
    const bool done = list && list->Redo(m_id, &refresh);
    // Comes before the result is checked, so it also runs after a failed redo.
    PaintCore.ForceUpdate();
    if (!done)
        return false;
    markDocumentChanged();
    if (refresh)
        setRefreshScreen(true);
    return true;
}

bool TpPaintCoreCommand::commandUndoIt()
{
    if (!m_id)
        return false;
    PaintCore.ClearBrushPreview(true, false);
    bool refresh = false;
    PntUndoList* list = engineUndoList();
    if (!list || !list->Undo(m_id, &refresh))
        return false;
    markDocumentChanged();
    if (refresh)
        setRefreshScreen(true);
    return true;
}

unsigned int TpPaintCoreCommand::getNumBytesUsed()
{
    if (!m_id)
        return 32;
    PntUndoDatabase* records = PaintUndoList();
    const int bytes = records ? records->GetBytesUsed(m_id) : 0;
    // A zero or negative count from the engine adds nothing: 500 bytes give 532, while -1 gives
    // 32.
    return unsigned(bytes > 0 ? bytes : 0) + 32;
}

void TpPaintCoreCommand::setUndoGroup(qoUndo::Group* group)
{
    // Waiting records join the old group before the switch. A null group also lifts the pane's
    // hold, so a caller that sets a group must later set null.
    setUndoGroupNoUpdate(group);
    TpPanesLink::theOne().setUpdatesBlocked(group != nullptr, true);
}

void TpPaintCoreCommand::setUndoGroupNoUpdate(qoUndo::Group* group)
{
    // Records that came meanwhile belong to the group they were made in.
    addWaitingRecords();
    sm_group = group;
}

bool TpPaintCoreCommand::addRecord(unsigned int id)
{
    qoUndo::Group* group = sm_group;
    if (!group) {
        // Without an open group the record gets a new one for itself, and sm_group stays null, so
        // the next record gets another.
        qoUndo::Manager* manager = qoUndo::getInstalledManager();
        group = manager ? manager->newGroup("GenericPaintCore", false, false) : nullptr;
    }
    if (!group)
        return false;
    new TpPaintCoreCommand(group, id);
    markDocumentChanged();
    return true;
}

bool TpPaintCoreCommand::addUndoOperCallback(unsigned int id)
{
    if (onMainThread()) {
        // Queued records are older than this one and must become commands first, or undo would
        // meet them out of order.
        addWaitingRecords();
        return addRecord(id);
    }
    // The main thread waits for the task meanwhile, so the group and the
    // manager can be asked about here; what is refused at once is what the
    // main thread would refuse.
    if (!sm_group) {
        qoUndo::Manager* manager = qoUndo::getInstalledManager();
        if (!manager || manager->getUndoGroupLimit() < 0)
            return false;
    }
    // True means only that the id is queued; addRecord() may still refuse it later.
    const std::lock_guard<std::mutex> hold(sWaitingLock);
    sWaiting.push_back(id);
    return true;
}

bool TpPaintCoreCommand::installEngineUndo()
{
    return SetupPntUndoList(&addUndoOperCallback);
}

void TpPaintCoreCommand::addWaitingRecords()
{
    if (!onMainThread())
        return;
    std::vector<unsigned int> waiting;
    {
        // Swapping takes the whole queue in one short lock. The lock is free again while commands
        // are made, so another thread can announce a record without waiting for this loop.
        const std::lock_guard<std::mutex> hold(sWaitingLock);
        waiting.swap(sWaiting);
    }
    for (unsigned int id : waiting) {
        if (addRecord(id))
            continue;
        // The engine was already told that this record was taken, so it has to be removed
        // explicitly.
        if (PntUndoList* list = engineUndoList())
            list->FlushUndoDatabase(id, true);
    }
}
