// The menu manager's document items over the registered documents adapter and
// real documents on disk: a question the adapter leaves at the port's answer
// shows here as a wrong item, as it would in the program's menus.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DocumentsOnDisk.h"
#include "PaintManager.h"
#include "TpAnimDocument.h"
#include "TpDevuroDocument.h"
#include "TpDevuroMenuManager.h"
#include "TpDocumentManager.h"
#include "TpDocumentsAdapter.h"
#include "TpServiceRegistry.h"
#include "ilVQMemoryImg.h"
#include "qoPathText.h"
#include "qoUndoCommand.h"
#include "qoUndoGroup.h"
#include "qoUndoManager.h"
#include "qoUserPreferenceTypes.h"

namespace {

using Menu = TpDevuroMenuManager;
using Question = bool (Menu::*)() const;

// A change that has been made; undoing and redoing it needs nothing.
class Change : public qoUndo::Command
{
public:
    explicit Change(qoUndo::Group* group) : qoUndo::Command(group, "Change") {}
    // Both directions report success and touch nothing, so a test sees only what the undo manager
    // and the dirty mark do.
    bool commandDoIt() override { return true; }
    bool commandUndoIt() override { return true; }
};

// A change as an action makes it: its group, then the document marked.
void recordChange(TpDevuroDocument& document)
{
    qoUndo::Group* group = document.undoManager()->newGroup("Stroke", false, false);
    // A failed assertion returns from this helper alone, not from the test that called it.
    ASSERT_NE(group, nullptr);
    // The pointer is not kept: the command is tied to its group through the base constructor.
    new Change(group);
    // Recording a command is not relied on to mark the document; the mark is set here as a
    // separate step, after the group is filled.
    document.setDirty(true);
}

class MenuOverDocuments : public ::testing::Test
{
protected:
    void SetUp() override { registerDocumentAdapters(TpServiceRegistry::theOne()); }
    void TearDown() override { TpServiceRegistry::theOne().clear(); }

    TpDevuroDocument& newCanvas()
    {
        bool opened = true;
        TpDevuroDocument& document = m_world.newDocument();
        // The document is given the same 64 by 48 that its layers are attached with on the next
        // line.
        document.setNewCanvasSize(64, 48);
        m_world.attach(document, 64, 48, opened);
        return document;
    }
    TpAnimDocument& newFlipbook()
    {
        // The flipbook comes straight from the document manager and not from m_world, so the
        // world's document is closed first.
        m_world.closeDocument();
        TpAnimDocument& flipbook = *TpDocumentManager::theOne()->createNewAnimDocument();
        // Width 80, height 60, 12 frames a second and 10 frames, as TheViewAnswersAFlipbooksFrames
        // reads them back.
        flipbook.initialize(80, 60, 12, 10);
        ViewerParms parms;
        // The canvas image matches the flipbook's 80 by 60, with one plane of four interleaved
        // 8-bit channels.
        parms.m_canvasImage = new ilVQMemoryImg(ilSize(80, 60, 1, 4), ilUChar, ilInterleaved);
        parms.m_viewWidth = 80;
        parms.m_viewHeight = 60;
        const int stack = PaintCore.AddLayerStack(parms);
        bool opened = true;
        // Joins the flipbook to the stack just made; the stack has to exist before its number can
        // be passed.
        flipbook.populateLayerStack(stack, opened);
        return flipbook;
    }
    qoString::IString savedPath() const { return qoOS::fromUTF8(m_world.file("saved.tif").c_str()); }

    DocumentsOnDisk m_world;
    Menu m_menu;
};

// Puts each document state in turn before one menu manager and compares all nine items with that
// state's row. In the row "saved, then changed", Save, Revert and Undo are on, Redo is off, Rotate
// and Print are on, and the last three are off because they belong to flipbooks.
TEST_F(MenuOverDocuments, DocumentItemsFollowTheRealDocument)
{
    const struct
    {
        const char* name;
        Question test;
    } tests[] = {
        {"canFileSave", &Menu::canFileSave},
        {"canFileRevert", &Menu::canFileRevert},
        {"canEditUndo", &Menu::canEditUndo},
        {"canEditRedo", &Menu::canEditRedo},
        {"canImageRotateLeft", &Menu::canImageRotateLeft},
        {"canPrint", &Menu::canPrint},
        {"canExport", &Menu::canExport},
        {"shouldShowFileExportMenuItem", &Menu::shouldShowFileExportMenuItem},
        {"isAnimationTimelineEnable", &Menu::isAnimationTimelineEnable},
    };
    // Save does not simply follow the dirty mark: a document that was never saved can be saved
    // while clean, but once it has a file it must be changed first. Revert needs both a file and a
    // change.
    const struct
    {
        const char* name;
        std::function<void()> given;
        // One answer for each entry of tests, in the same order. The loop indexes this without a
        // bounds check, so a new menu item needs a value added in every state.
        std::vector<bool> expected;
    } states[] = {
        {"no document", [&] { m_world.closeDocument(); }, {false, false, false, false, false, false, false, false, false}},
        {"never saved, clean", [&] { newCanvas(); }, {true, false, false, false, true, true, false, false, false}},
        {"saved, clean",
         [&] { ASSERT_TRUE(newCanvas().saveAs(savedPath())); },
         {false, false, false, false, true, true, false, false, false}},
        {"saved, then changed",
         [&] {
             TpDevuroDocument& document = newCanvas();
             ASSERT_TRUE(document.saveAs(savedPath()));
             recordChange(document);
         },
         {true, true, true, false, true, true, false, false, false}},
        {"saved, changed, the change undone",
         [&] {
             TpDevuroDocument& document = newCanvas();
             ASSERT_TRUE(document.saveAs(savedPath()));
             recordChange(document);
             bool refresh = false;
             // Undoing the only change since the save brings the document back to clean, so Save
             // and Revert go off again while Redo comes on.
             document.undo(refresh);
         },
         {false, false, false, true, true, true, false, false, false}},
        {"a flipbook", [&] { newFlipbook(); }, {true, false, false, false, false, false, true, true, true}},
    };
    for (const auto& state : states) {
        // The state is set up before its nine checks, and the messages name both state and item,
        // since one failed check does not stop the others.
        state.given();
        for (size_t i = 0; i < std::size(tests); ++i)
            EXPECT_EQ((m_menu.*tests[i].test)(), state.expected[i]) << state.name << ": " << tests[i].name;
    }
}

TEST_F(MenuOverDocuments, TheViewAnswersAFlipbooksFrames)
{
    TpAnimDocument& flipbook = newFlipbook();
    // The active frame 4, the count 10 and the rate 12 all differ, so an answer taken from the
    // wrong property shows.
    flipbook.setActiveFrame(4);
    DocumentsPort::Document* seen = tpPort<DocumentsPort>().currentDevuroDocument();
    ASSERT_NE(seen, nullptr);
    EXPECT_TRUE(seen->isFlipbook());
    EXPECT_EQ(seen->getFrameNumber(), 10);
    EXPECT_EQ(seen->getActiveFrame(), 4);
    EXPECT_EQ(seen->getFramePerSecond(), 12);
    int width = 0, height = 0;
    seen->getFrameSize(width, height);
    EXPECT_EQ(width, 80);
    EXPECT_EQ(height, 60);

    newCanvas();
    // Asked again because the current document has changed; the view of the flipbook must not be
    // used past this point.
    seen = tpPort<DocumentsPort>().currentDevuroDocument();
    ASSERT_NE(seen, nullptr);
    EXPECT_FALSE(seen->isFlipbook());
    EXPECT_EQ(seen->getFrameNumber(), 0);
    EXPECT_FALSE(seen->isEmpty()) << "a blank layer is still a layer image";
}

TEST_F(MenuOverDocuments, TheViewFollowsPageUpIsPrevious)
{
    newCanvas();
    bool* pageUpIsPrevious = qoUserPreferenceBool::sCreate(L"Page Up Is Previous", true, 0);
    // The preference outlives this test, so its value is kept and put back at the end. The
    // assertion below can return early, but only before the value is changed.
    const bool before = *pageUpIsPrevious;
    DocumentsPort::Document* seen = tpPort<DocumentsPort>().currentDevuroDocument();
    ASSERT_NE(seen, nullptr);
    for (bool value : {false, true}) {
        *pageUpIsPrevious = value;
        // The view is fetched once, before the loop, so this holds only if it reads the preference
        // at each call.
        EXPECT_EQ(seen->pageUpIsPrevious(), value);
    }
    *pageUpIsPrevious = before;
}

} // namespace
