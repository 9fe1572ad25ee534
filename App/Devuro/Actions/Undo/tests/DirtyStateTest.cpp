// Whether the document has unsaved changes, as the user sees it through undo
// and redo: it is clean exactly at the place in the history where it was
// saved, while that place can still be reached, and the window hears of it
// once per change of that answer, on the main thread.

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "PaintManager.h"
#include "TpDevuroDocument.h"
#include "TpGroupCollapsedCommand.h"
#include "TpLayerTransparencyCommand.h"
#include "TpPaintCoreCommand.h"
#include "TpUndoRedoActions.h"
#include "UndoCanvas.h"
#include "qoUndoManager.h"

namespace {

// The window's notices so far, as "d" (dirty) and "c" (clean).
std::string notices(const StandInCallLog& log)
{
    std::string out;
    for (const std::string& call : log.calls()) {
        if (call == "setDocumentIsDirty(true)")
            out += "d";
        else if (call == "setDocumentIsDirty(false)")
            out += "c";
    }
    return out;
}

class DirtyScript
{
public:
    DirtyScript()
    {
        // Layer 2, for the collapse.
        PaintCore.AddLayerGroup(qoString::IString(L"G"), false, m_canvas.stack(), nullptr, -2, true);
        PaintCore.SetCurrentLayer(1, m_canvas.stack(), true, false, true);
        m_canvas.log.clear();
    }

    // One step of a script: S save, E stroke, O opacity command, C collapse
    // (changes nothing to save), B background switched without an undo step,
    // U undo, R redo, W an engine record made during a threaded task.
    void run(char step)
    {
        TpDevuroDocument& document = m_canvas.document();
        switch (step) {
        case 'S': document.setDirty(false); break;
        case 'E':
            PaintCore.SetCurrentLayer(1, m_canvas.stack(), true, false, true);
            m_canvas.stroke(float(10 + m_edits++ % 60));
            break;
        case 'O': {
            qo::vector<int> layers{1};
            qo::vector<float> old{PaintCore.GetLayerOpacity(1, -2)};
            TpLayerTransparencyCommand::performCommand(old[0] > 0.5f ? 0.25f : 0.75f, old, layers, nullptr, false);
            break;
        }
        case 'C': TpGroupCollapsedCommand::performCommand(m_collapsed = !m_collapsed, {2}, m_canvas.stack()); break;
        case 'B': document.SetBackgroundColorOn(!document.IsBackgroundColorOn()); break;
        case 'U': TpUndoAction::OnUndo(); break;
        case 'R': TpRedoAction::OnRedo(); break;
        case 'W': threadedTask(); break;
        default: FAIL() << "no step " << step;
        }
    }

    const StandInCallLog& log() const { return m_canvas.log; }
    bool dirty() const { return m_canvas.document().isDirty(); }

private:
    // A canvas-wide command whose engine work runs on another thread while
    // the main thread waits as the task runner does; the runner hands the
    // records on when the task returns.
    void threadedTask()
    {
        qoUndo::Group* group = m_canvas.manager().newGroup("RotateCanvasCommand", false, false);
        TpPaintCoreCommand::setUndoGroup(group);
        const std::string before = notices(m_canvas.log);
        void* layer = PaintCore.GetLayerHandle(1, m_canvas.stack(), true);
        std::future<void> task =
            std::async(std::launch::async, [layer] { PaintCore.FlipImageLayer(true, false, false, layer); });
        while (task.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            std::this_thread::yield();
        EXPECT_EQ(notices(m_canvas.log), before) << "no notice while the task runs";
        TpPaintCoreCommand::addWaitingRecords();
        TpPaintCoreCommand::setUndoGroup(nullptr);
    }

    UndoCanvas m_canvas;
    int m_edits = 0;
    bool m_collapsed = false;
};

TEST(DirtyState, FollowsTheSavedPlaceInTheHistory)
{
    const struct
    {
        const char* name;
        std::string steps;
        std::string dirty;   // after each step: d dirty, c clean
        std::string told;    // the window's notices over the whole script
    } cases[] = {
        {"save, edit, undo, redo", "SEUR", "cdcd", "dcd"},
        {"save, undo, a new edit: dirty, and no undo reaches the save", "ESUEU", "dcddd", "dcd"},
        {"undo back to the saved place", "SEEUUR", "cdddcd", "dcd"},
        {"an application command counts as an engine record does", "OSUR", "dcdc", "dcdc"},
        {"a collapse is nothing to save", "ESCUU", "dcccd", "dcd"},
        {"a change no step records stays until saved", "ESBURS", "dcdddc", "dcdc"},
        {"saving after any number of changes tells the window once", "EEES", "dddc", "dc"},
        {"a change during a threaded task is told after it", "SW", "cd", "d"},
        {"the threaded task's step undoes as one", "SWU", "cdc", "dc"},
        {"the saved beginning stays while the history holds it", "S" + std::string(30, 'E') + std::string(30, 'U'),
         "c" + std::string(59, 'd') + "c", "dc"},
        {"the 31st step drops the saved beginning", "S" + std::string(31, 'E') + std::string(30, 'U'),
         "c" + std::string(61, 'd'), "d"},
    };
    for (const auto& c : cases) {
        DirtyScript script;
        std::string seen;
        for (char step : c.steps) {
            script.run(step);
            seen += script.dirty() ? 'd' : 'c';
        }
        EXPECT_EQ(seen, c.dirty) << c.name;
        EXPECT_EQ(notices(script.log()), c.told) << c.name;
        EXPECT_EQ(script.log().callsOffMainThread(), 0) << c.name;
    }
}

} // namespace
