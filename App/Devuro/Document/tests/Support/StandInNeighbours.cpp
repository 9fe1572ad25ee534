/*
 * Stands behind three links at once and turns the calls that arrive there into lines of text. Each
 * logged method spells out its arguments and passes the string to the log, which adds the calling
 * thread under its lock. Tests then compare whole strings or ask for calls from other threads.
 */
#include "StandInNeighbours.h"

#include <algorithm>

namespace {

// Gives the words a logged call is written with, so tests can match "updateLayerPane(true)"
// literally.
const char* yes(bool b)
{
    return b ? "true" : "false";
}

} // namespace

void StandInCallLog::add(std::string call)
{
    const std::lock_guard<std::mutex> hold(m_lock);
    // The thread id is taken here, so add() has to run on the thread that made the call.
    m_entries.push_back({std::move(call), std::this_thread::get_id()});
}

std::vector<std::string> StandInCallLog::calls() const
{
    const std::lock_guard<std::mutex> hold(m_lock);
    std::vector<std::string> out;
    for (const Entry& e : m_entries)
        out.push_back(e.call);
    return out;
}

int StandInCallLog::count(const std::string& call) const
{
    const std::lock_guard<std::mutex> hold(m_lock);
    // Compares the whole text with its arguments: "updateLayerPane" alone does not count
    // "updateLayerPane(true)".
    return int(std::count_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.call == call; }));
}

int StandInCallLog::callsOffMainThread() const
{
    const std::lock_guard<std::mutex> hold(m_lock);
    return int(std::count_if(m_entries.begin(), m_entries.end(),
                             [&](const Entry& e) { return e.thread != m_mainThread; }));
}

void StandInCallLog::clear()
{
    const std::lock_guard<std::mutex> hold(m_lock);
    // m_mainThread stays, so later calls are still measured against the thread that made the log.
    m_entries.clear();
}

StandInNeighbours::StandInNeighbours(StandInCallLog& log) : m_log(log)
{
    TpPanesLink::install(this);
    TpZaveduLink::install(this);
    TpCanvasViewLink::install(this);
}

StandInNeighbours::~StandInNeighbours()
{
    // Clears all three links, as each would otherwise keep pointing at a destroyed object.
    TpPanesLink::install(nullptr);
    TpZaveduLink::install(nullptr);
    TpCanvasViewLink::install(nullptr);
}

void StandInNeighbours::setUpdatesBlocked(bool block, bool update)
{
    // Block, block, unblock leaves 1; an unblock at 0 stays at 0. The update flag only reaches the
    // log.
    m_blocks = block ? m_blocks + 1 : std::max(0, m_blocks - 1);
    m_log.add(std::string("setUpdatesBlocked(") + yes(block) + ", " + yes(update) + ")");
}

void StandInNeighbours::updateLayerPane(bool refreshAll)
{
    m_log.add(std::string("updateLayerPane(") + yes(refreshAll) + ")");
}

void StandInNeighbours::onActiveLayerChanged(int index)
{
    m_log.add("onActiveLayerChanged(" + std::to_string(index) + ")");
}

void StandInNeighbours::onActiveLayerChanged(int stack, int index)
{
    m_log.add("onActiveLayerChanged(" + std::to_string(stack) + ", " + std::to_string(index) + ")");
}

void StandInNeighbours::needClearMultiSelectedStatus(bool clear)
{
    m_log.add(std::string("needClearMultiSelectedStatus(") + yes(clear) + ")");
}

void StandInNeighbours::updateToolPaneUndoConnection()
{
    // The tool pane and the tool ring both have an undo connection, so these two texts carry a
    // class name to tell them apart.
    m_log.add("TpToolPaneController::updateUndoConnection()");
}

void StandInNeighbours::updateUndoConnection()
{
    m_log.add("TpDevuroZavedu::updateUndoConnection()");
}

void StandInNeighbours::setDocumentIsDirty(bool dirty)
{
    m_log.add(std::string("setDocumentIsDirty(") + yes(dirty) + ")");
}

void StandInNeighbours::blockRedraw(bool block)
{
    // A plain flag, not a counter: after two blocks a single unblock frees the redraw.
    m_redrawBlocked = block;
    m_log.add(std::string("blockRedraw(") + yes(block) + ")");
}

void StandInNeighbours::requestRenewCanvasTextures()
{
    m_log.add("requestRenewCanvasTextures()");
}

void StandInNeighbours::onCanvasResized()
{
    m_log.add("onCanvasResized()");
}

void StandInNeighbours::onActualSize(bool alignTop)
{
    m_log.add(std::string("onActualSize(") + yes(alignTop) + ")");
}

void StandInNeighbours::redrawAll()
{
    m_log.add("redrawAll()");
}
