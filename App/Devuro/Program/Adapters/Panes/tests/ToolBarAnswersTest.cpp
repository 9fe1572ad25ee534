// The panes port's tool bar answers as the program installs them, over the
// real tool bar on the toolkit's test factory and a real document.

#include <gtest/gtest.h>

#include <memory>

#include "DocumentsOnDisk.h"
#include "PaneFrameworkTestSupport.h"
#include "TestFactory.h"
#include "TpDevuroDocument.h"
#include "TpPaneMgr.h"
#include "TpPanesAdapter.h"
#include "TpServiceRegistry.h"
#include "TpToolItems.h"
#include "TpToolPane.h"
#include "TpToolPaneController.h"
#include "qoUIWindowLayoutItem.h"
#include "qoUIWindowManager.h"
#include "qoUndoManager.h"

namespace {

using State = qoUI::WindowLayoutItemRep;

struct ToolBarProgram
{
    ToolBarProgram()
    {
        TpToolItems::resetInstance();
        TpToolPaneController::resetInstance();
        factory = freshPaneToolkit(qoUI::Rectangle(0, 0, 1000, 800));
        registerPanesAdapters(TpServiceRegistry::theOne());
    }
    ~ToolBarProgram()
    {
        world.closeDocument();
        TpServiceRegistry::theOne().remove<PanesPort>();
        TpToolPaneController::resetInstance();
        TpPaneMgr::resetInstance();
        factory.reset();
        qoUI::WindowManager::resetInstance();
        TpToolItems::resetInstance();
    }
    State::EState look(unsigned int id)
    {
        return TpToolPaneController::instance()->toolPane()->findItem(id)->itemRep()->state();
    }

    DocumentsOnDisk world;
    std::unique_ptr<TestFactory> factory;
    PanesPort* panes = nullptr;
};

TEST(ToolBarAnswers, TheToolBarShowsHidesAndFollowsTheTools)
{
    ToolBarProgram program;
    PanesPort& panes = tpPort<PanesPort>();
    EXPECT_FALSE(panes.isVisible(PanesPort::kToolPane));
    panes.show(PanesPort::kToolPane);
    EXPECT_TRUE(panes.isVisible(PanesPort::kToolPane));
    EXPECT_TRUE(TpPaneMgr::instance().existingPane(TpPaneMgr::kToolPane)->isRealized());
    panes.onToolChanged(5, true);
    EXPECT_EQ(program.look(TpToolIds::kZoomRotateMoveCanvas), State::kPressed);
    panes.onToolChanged(5, false);
    EXPECT_EQ(program.look(TpToolIds::kZoomRotateMoveCanvas), State::kNormal);
    panes.hide(PanesPort::kToolPane);
    EXPECT_FALSE(panes.isVisible(PanesPort::kToolPane));
    // The options bar is not the tool bar's to answer.
    panes.show(PanesPort::kToolOptions);
    EXPECT_FALSE(panes.isVisible(PanesPort::kToolOptions));
    EXPECT_FALSE(panes.isVisible(PanesPort::kToolPane));
}

TEST(ToolBarAnswers, UndoAndRedoFollowTheCurrentDocumentsQueue)
{
    ToolBarProgram program;
    tpPort<PanesPort>().show(PanesPort::kToolPane);
    TpDevuroDocument& document = newCanvas(program.world);
    // The document tells the bar through its panes link as it starts.
    EXPECT_EQ(program.look(TpToolIds::kUndo), State::kDisabled);
    EXPECT_EQ(program.look(TpToolIds::kRedo), State::kDisabled);

    qoUndo::Manager& queue = *document.undoManager();
    queue.newGroup("step", false, false);
    queue.sendSigChanged();
    ASSERT_TRUE(document.undoAvailable());
    EXPECT_EQ(program.look(TpToolIds::kUndo), State::kNormal);
    EXPECT_EQ(program.look(TpToolIds::kRedo), State::kDisabled);
    // Once the queue is empty again, Undo goes out.
    queue.clearAllGroups();
    queue.sendSigChanged();
    EXPECT_EQ(program.look(TpToolIds::kUndo), State::kDisabled);

    // Without a document the queue's signal disables both.
    queue.newGroup("step", false, false);
    queue.sendSigChanged();
    program.world.closeDocument();
    TpToolPaneController::instance()->OnUndoQueueChanged(true);
    EXPECT_EQ(program.look(TpToolIds::kUndo), State::kDisabled);
}

} // namespace
