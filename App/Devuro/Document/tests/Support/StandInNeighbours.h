#pragma once

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "TpCanvasViewLink.h"
#include "TpPanesLink.h"
#include "TpZaveduLink.h"

// The calls made into the application's parts that are not built yet (panes,
// tool ring, tools, dialogs, canvas view), in order, each with the thread it
// came on.  Written as the design names them: "setUpdatesBlocked(true, true)".
class StandInCallLog
{
public:
    StandInCallLog() : m_mainThread(std::this_thread::get_id()) {}

    void add(std::string call);
    std::vector<std::string> calls() const;
    // How many of the calls equal call.
    int count(const std::string& call) const;
    // How many came on a thread other than the one that made the log.
    int callsOffMainThread() const;
    void clear();

private:
    struct Entry
    {
        std::string call;
        std::thread::id thread;
    };

    mutable std::mutex m_lock; // calls from other threads are what the log is there to catch
    std::vector<Entry> m_entries;
    std::thread::id m_mainThread;
};

// Stands in for the layer pane, the tool pane, the tool ring and the canvas
// view controller while it lives (installed behind their links), and stays
// the tests' stand-in once they exist.  Questions are answered from its
// state and not logged; every call is logged.  The layer pane keeps its block
// counter as the real one does.
class StandInNeighbours : public TpPanesLink, public TpZaveduLink, public TpCanvasViewLink
{
public:
    explicit StandInNeighbours(StandInCallLog& log);
    ~StandInNeighbours() override;
    StandInNeighbours(const StandInNeighbours&) = delete;
    StandInNeighbours& operator=(const StandInNeighbours&) = delete;

    // The panes.
    bool hasLayerPane() override { return m_layerPane; }
    void setUpdatesBlocked(bool block, bool update) override;
    void updateLayerPane(bool refreshAll) override;
    void onActiveLayerChanged(int index) override;
    void onActiveLayerChanged(int stack, int index) override;
    void needClearMultiSelectedStatus(bool clear) override;
    void updateToolPaneUndoConnection() override;

    // The tool ring.
    void updateUndoConnection() override;

    // The canvas view controller.
    bool hasController() override { return m_controller; }
    bool isLayerStackBusy() override { return m_busy; }
    bool isInputHeld() override { return m_inputHeld; }
    void setDocumentIsDirty(bool dirty) override;
    bool isRedrawBlocked() override { return m_redrawBlocked; }
    void blockRedraw(bool block) override;
    void redrawAll() override;
    bool usingInk() override { return m_usingInk; }
    int viewHeight() override { return m_controller ? m_viewHeight : 0; }
    void requestRenewCanvasTextures() override;
    void onCanvasResized() override;
    void onActualSize(bool alignTop) override;

    int blockCount() const { return m_blocks; }

    bool m_layerPane = true;
    bool m_controller = true;
    bool m_busy = false;
    bool m_inputHeld = false;
    bool m_usingInk = false;
    bool m_redrawBlocked = false;
    int m_viewHeight = 700;

private:
    StandInCallLog& m_log;
    int m_blocks = 0;
};
