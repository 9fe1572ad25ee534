// The brush library's controller, window, set panels, set drags and preview
// strip over a brush library in memory, on the offscreen platform.  The
// modal questions are scripted; the timers are stepped by hand.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include "FakeLibraryBrushes.h"
#include "ModalScript.h"
#include "TpBrushGroupDragLogic.h"
#include "TpBrushItemDragLogic.h"
#include "TpBrushLibrary.h"
#include "TpBrushMM.h"
#include "TpBrushPersistenceHandler.h"
#include "TpCocoaBrushPersistenceHandler.h"
#include "TpDrag.h"
#include "TpQBrushGroup.h"
#include "TpQBrushItem.h"
#include "TpQBrushLibraryController.h"
#include "TpQBrushNameEdit.h"
#include "TpQBrushPreview.h"
#include "TpQScrollArea.h"

namespace {

using Controller = TpQBrushLibraryController;
constexpr uint64_t kNoSet = Controller::kNoSet;

Controller& controller()
{
    return Controller::instance();
}

std::string utf8(const qoString::IString& text)
{
    return text.asUTF8();
}

// Sets up a library in memory with three sets: A with brushes 100 to 102, B with 103 and 104, and
// C with four more. The controller is one object for all tests, so the fixture puts its selection
// and current brush back before each one.
class BrushLibrary : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_palette.brushes = &m_brushes;
        m_brushes.fill({3, 2, 4});
        controller().setSelectedSet(kNoSet);
        // Comes after the fill, so that the controller takes its current brush from the new
        // contents and not from the previous test's.
        controller().notifyBrushChanged(0);
        TpCocoaBrushPersistenceHandler::setPanel(nullptr);
    }
    void TearDown() override
    {
        // A test may have installed a function that captures its local variables, which are gone
        // by now.
        TpCocoaBrushPersistenceHandler::setPanel(nullptr);
        // While the import scroll runs, groupSelected selects nothing, so a timer left running
        // would break the selections of the next test.
        if (TpBrushLibrary* shown = controller().shownLibrary())
            shown->importScrollTimer().stop();
    }

    // The library shown with every panel of the current sets.
    TpBrushLibrary& library()
    {
        controller().show();
        TpBrushLibrary* shown = controller().shownLibrary();
        EXPECT_NE(shown, nullptr);
        // The window may still hold panels for the sets of an earlier test or an earlier fill;
        // loading them again matches them to m_brushes.
        shown->loadAllGroups();
        return *shown;
    }
    // The order in the library itself. Tests compare it with panelNames(), the order on screen, to
    // show that a command kept both in step.
    std::vector<std::wstring> setNames() const
    {
        std::vector<std::wstring> names;
        for (const auto& set : m_brushes.sets)
            names.push_back(set.name);
        return names;
    }
    std::vector<std::wstring> panelNames()
    {
        std::vector<std::wstring> names;
        for (TpQBrushGroup* group : controller().shownLibrary()->groups())
            names.push_back(group->setName().asWChar());
        return names;
    }
    // Takes a position on screen but selects by set name, through the window, so that the panel is
    // marked as well as the controller told. The window must be shown and the index must exist.
    void selectPanel(int index)
    {
        TpBrushLibrary& shown = *controller().shownLibrary();
        shown.groupSelected(shown.groups()[index]->setName());
    }

    FakeLibraryBrushes m_brushes;
    // Declared after m_brushes, so it is destroyed first and its pointer to the brushes does not
    // outlive them.
    RecordingPalette m_palette;
    ScriptedAlerts m_alerts;
};

// ---- geometry -------------------------------------------------------------------------------

TEST(BrushSetPanel, ColumnsFollowTheWidth)
{
    // Each further column takes 46: five fit from 271, six from 271 + 46 = 317, with 316 one
    // short. The same step gives 409 for eight and 271 + 13 * 46 = 869 for eighteen.
    const struct { int width, columns; } cases[] = {
        {271, 5}, {316, 5}, {317, 6}, {363, 7}, {408, 7}, {409, 8}, {869, 18}};
    for (const auto& c : cases)
        EXPECT_EQ(TpQBrushGroup::columnsFor(c.width), c.columns) << c.width;
    // The least, greatest and default widths are exact column widths, for 5, 18 and 7 columns, so
    // no part of a column is left over.
    EXPECT_EQ(TpQBrushGroup::minGroupWidth(), 271);
    EXPECT_EQ(TpQBrushGroup::maxGroupWidth(), 869);
    EXPECT_EQ(TpQBrushGroup::defaultGroupWidth(), 363);
    // The height of one row: 20 + 40 + 24.
    EXPECT_EQ(TpQBrushGroup::minGroupHeight(), 84);
}

TEST_F(BrushLibrary, APanelIsAsHighAsItsRowsAndKeepsItsArrangementWithinAColumn)
{
    // An empty set, a full one and one that needs a second row at seven columns but fits in one
    // row at nine.
    m_brushes.fill({0, 36, 9});
    TpBrushLibrary& shown = library();
    TpQBrushGroup& empty = *shown.groups()[0];
    TpQBrushGroup& full = *shown.groups()[1];
    TpQBrushGroup& nine = *shown.groups()[2];

    full.RefreshItems(363, true);
    EXPECT_EQ(full.laidOutColumns(), 7);
    // Five rows of seven hold 35, so the 36th brush opens a sixth: 20 + 6 * 40 + 24 = 284.
    EXPECT_EQ(full.height(), 284) << "6 rows";
    empty.RefreshItems(363, true);
    // A set without brushes keeps the height of one row instead of shrinking to its frame.
    EXPECT_EQ(empty.height(), 84);

    nine.RefreshItems(363, true);
    ASSERT_EQ(nine.laidOutColumns(), 7);
    EXPECT_EQ(nine.height(), 20 + 2 * 40 + 24);
    // The eighth button moves up only when a whole column more fits.
    nine.RefreshItems(363 + 45, false);
    EXPECT_EQ(nine.laidOutColumns(), 7);
    nine.RefreshItems(363 + 46, false);
    EXPECT_EQ(nine.laidOutColumns(), 8);
    // Eight columns still leave the ninth brush on a second row, so the height does not change.
    EXPECT_EQ(nine.height(), 20 + 2 * 40 + 24);
    // 271 is five columns, and four more make nine: all the brushes fit in one row and the height
    // falls to 84.
    nine.RefreshItems(271 + 46 * 4, false);
    EXPECT_EQ(nine.laidOutColumns(), 9);
    EXPECT_EQ(nine.height(), 20 + 40 + 24);
}

TEST_F(BrushLibrary, TheWindowIsBuiltAtItsDefaultSizeWithTheSelectedBrushShown)
{
    TpBrushLibrary& shown = library();
    const int b = shown.frameBorderSize();
    // The width starts from the default set width of 363, and the 130 in the height is the preview
    // strip. The border is asked of the window, so the sum holds for other frame sizes.
    EXPECT_EQ(shown.defaultWindowSize(), QSize(363 + 2 * b + 19, 19 + 12 + 2 * b + 130 + 324));
    ASSERT_EQ(shown.groups().size(), 3);
    EXPECT_EQ(shown.windowTitle(), QStringLiteral("Brush Library"));
    EXPECT_EQ(shown.preview()->height(), 130);
    // Brush 100 is the first of A, and a fresh fill has it selected.
    EXPECT_EQ(shown.preview()->brushId(), 100u);
    EXPECT_TRUE(shown.groups()[0]->items()[0]->isChecked()) << "the brush tool's brush is marked";
    for (TpQBrushGroup* group : shown.groups())
        EXPECT_FALSE(group->isSelected());
}

// ---- commands -------------------------------------------------------------------------------

TEST_F(BrushLibrary, WithNoSetSelectedANewSetGoesFirstAndANewOrCopiedBrushIntoANewLastSet)
{
    library();
    // With kNoSet there is no set to insert after, so the new one goes to the front and the others
    // move down by one.
    ASSERT_TRUE(controller().perform(527)) << "New Brush Set";
    EXPECT_EQ(setNames(), (std::vector<std::wstring>{L"Set 01", L"A", L"B", L"C"}));
    EXPECT_EQ(panelNames(), setNames()) << "its panel added in place";

    // Cleared again so that the copy, too, runs without a selected set. It cannot join an existing
    // set then, and gets a fifth one, named Set 02 because Set 01 is taken.
    controller().setSelectedSet(kNoSet);
    ASSERT_TRUE(controller().perform(526)) << "Copy Brush";
    ASSERT_EQ(m_brushes.sets.size(), 5u);
    EXPECT_EQ(m_brushes.sets[4].name, L"Set 02");
    ASSERT_EQ(m_brushes.sets[4].brushes.size(), 1u);
    const unsigned copy = m_brushes.sets[4].brushes[0];
    EXPECT_EQ(m_palette.changes.back(), std::make_pair(copy, 1)) << "the copy is selected";
    EXPECT_EQ(panelNames(), setNames());
}

TEST_F(BrushLibrary, CopyingIntoAFullSetMakesASetRightAfterIt)
{
    // 36 brushes fill a set, so the copy has no room in A even though A is selected.
    m_brushes.fill({36, 2});
    library();
    selectPanel(0);
    ASSERT_TRUE(controller().perform(526));
    // The new set takes index 1, directly after the selected one, and B moves on to 2. At the end
    // of the list it would be far from the brush it was copied from.
    EXPECT_EQ(setNames(), (std::vector<std::wstring>{L"A", L"Set 01", L"B"}));
    EXPECT_EQ(m_brushes.sets[1].brushes.size(), 1u);
    EXPECT_EQ(panelNames(), setNames());
    EXPECT_EQ(controller().shownLibrary()->groups()[1]->items().size(), 1);
}

TEST_F(BrushLibrary, DeletingTheSetOfTheCurrentBrushSelectsTheFallBackAndItsPanel)
{
    library();
    selectPanel(0);
    // One answer for two questions: the first deletion is cancelled, while the second finds no
    // scripted answer left and goes ahead.
    m_alerts.answers = {qoAlertMessage::kCancel};
    EXPECT_FALSE(controller().perform(528)) << "Cancel";
    EXPECT_EQ(m_brushes.sets.size(), 3u);

    ASSERT_TRUE(controller().perform(528));
    EXPECT_EQ(m_alerts.texts.back(), "Are you sure you want to delete this brush set?");
    EXPECT_EQ(panelNames(), (std::vector<std::wstring>{L"B", L"C"}));
    EXPECT_EQ(controller().currentBrush(), 103u) << "the first brush of the next set";
    EXPECT_EQ(m_palette.changes.back().first, 103u);
    EXPECT_TRUE(controller().shownLibrary()->groups()[0]->isSelected());
    // The selection is an index: with A gone, B has moved from 1 to 0, and the selected index has
    // to be the new one.
    EXPECT_EQ(controller().selectedSet(), 0u);

    // Another set goes: the brush stays, its panel is selected.
    selectPanel(1);
    // This deletes C, now at index 1. The current brush 103 is in B, so no other brush has to be
    // chosen; only the selection returns from C to B.
    ASSERT_TRUE(controller().perform(528));
    EXPECT_EQ(controller().currentBrush(), 103u);
    EXPECT_EQ(panelNames(), (std::vector<std::wstring>{L"B"}));
    EXPECT_TRUE(controller().shownLibrary()->groups()[0]->isSelected());
}

// Each row starts from a fresh library, arranges one situation and lists the four answers expected
// for set 0 and the current brush.
TEST_F(BrushLibrary, WhatMayBeDeletedPinnedOrCopied)
{
    struct Case {
        const char* name;
        std::function<void(FakeLibraryBrushes&)> arrange;
        bool deleteSet, pinSet, deleteBrush, copyBrush;
    };
    // The flags follow the struct's order: delete set, pin set, delete brush, copy brush. With 101
    // used by the menus, A cannot be deleted but the current brush 100 can; with 100 used, neither
    // can. The list counts only while menus is true, which is why a row with menus alone allows
    // everything.
    const Case cases[] = {
        {"a custom set of custom brushes", [](FakeLibraryBrushes&) {}, true, true, true, true},
        {"the quick set", [](FakeLibraryBrushes& b) { b.quick = L"A"; }, false, false, true, true},
        {"a built-in set", [](FakeLibraryBrushes& b) { b.sets[0].custom = false; }, false, true, true, true},
        {"a set holding every brush", [](FakeLibraryBrushes& b) { b.sets.resize(1); }, false, true, true, true},
        {"a set of a brush the menus use",
         [](FakeLibraryBrushes& b) { b.menus = true; b.usedByMenus = {101}; }, false, true, true, true},
        {"the current brush used by the menus",
         [](FakeLibraryBrushes& b) { b.menus = true; b.usedByMenus = {100}; }, false, true, false, true},
        {"menus that do not use the brushes", [](FakeLibraryBrushes& b) { b.menus = true; }, true, true, true, true},
        {"a standard brush",
         [](FakeLibraryBrushes& b) { b.menus = true; b.sets[0].brushes[0] = 5; b.selected = 5; }, false, true, false,
         true},
        {"the last brush", [](FakeLibraryBrushes& b) { b.sets = {b.sets[0]}; b.sets[0].brushes = {100}; }, false,
         true, false, true},
        {"a smear brush", [](FakeLibraryBrushes& b) { b.uncopyable = {100}; }, true, true, true, false},
    };
    for (const Case& c : cases) {
        m_brushes.fill({3, 2, 4});
        // The flags and lists an earlier row may have set are put back one by one, so no row
        // depends on the order of the table.
        m_brushes.menus = false;
        m_brushes.usedByMenus.clear();
        m_brushes.uncopyable.clear();
        m_brushes.quick.clear();
        c.arrange(m_brushes);
        // Follows the arrangement, as a row may replace the current brush: the standard brush row
        // puts 5 in place of 100.
        controller().notifyBrushChanged(0);
        controller().setSelectedSet(0);
        EXPECT_EQ(controller().canDeleteGroup(), c.deleteSet) << c.name;
        EXPECT_EQ(controller().canPinGroup(), c.pinSet) << c.name;
        EXPECT_EQ(controller().canDeleteBrush(), c.deleteBrush) << c.name;
        EXPECT_EQ(controller().canCopyBrush(), c.copyBrush) << c.name;
    }
    // Both questions are about the selected set, so without one the answer is no, whatever the
    // library holds.
    controller().setSelectedSet(kNoSet);
    EXPECT_FALSE(controller().canDeleteGroup()) << "no set selected";
    EXPECT_FALSE(controller().canPinGroup());
}

TEST_F(BrushLibrary, PinningMarksThePanelAndTheSameSetAgainIsRefused)
{
    library();
    selectPanel(1);
    ASSERT_TRUE(controller().perform(529));
    // The quick set is kept by the set's name and not by its index, so it stays valid when sets
    // move.
    EXPECT_EQ(m_brushes.quick, L"B");
    const auto& groups = controller().shownLibrary()->groups();
    // The mark is a dynamic property on the panel, and it is checked on both sides: set on B and
    // not on A.
    EXPECT_EQ(groups[1]->property("groupPined").toBool(), true);
    EXPECT_EQ(groups[0]->property("groupPined").toBool(), false);
    // B is still selected and is the quick set already, so the command reports false.
    EXPECT_FALSE(controller().perform(529)) << "already pinned";
}

TEST_F(BrushLibrary, ChangesOfTheQuickSetRebuildThePalette)
{
    using Rebuilds = std::vector<std::string>;
    // Each row names the quick set, runs one command and lists the rebuilds the palette must
    // record. Rows with an empty list are the counterparts: the same kind of command, but failed
    // or on a set other than the quick one.
    const struct
    {
        const char* name;
        const wchar_t* quick;
        std::function<bool()> command;
        Rebuilds rebuilds;
    } cases[] = {
        {"pinning B", L"A", [this] { selectPanel(1); return controller().perform(529); }, {"pin"}},
        {"importing sets", L"A",
         [] { return controller().importBrushFile(qoString::IString(L"/tmp/in/More.zip"), 0); }, {"feature"}},
        {"a failed import", L"A",
         [this] {
             m_brushes.importStatus = 2;
             // Turned round so that every command returns true when it went as the row intends,
             // even where the import has to fail.
             return !controller().importBrushFile(qoString::IString(L"/tmp/in/More.zip"), 0);
         },
         {}},
        {"copying into the quick set", L"A", [this] { selectPanel(0); return controller().perform(526); },
         {"feature"}},
        {"copying into another set", L"B", [this] { selectPanel(0); return controller().perform(526); }, {}},
        {"deleting a brush of the quick set", L"B", [] { return controller().deleteBrush(103); },
         {"refreshGroup"}},
        {"deleting another brush", L"B", [] { return controller().deleteBrush(101); }, {}},
    };
    for (const auto& c : cases) {
        m_brushes.fill({3, 2, 4});
        m_brushes.quick = c.quick;
        m_brushes.importStatus = 0;
        library();
        // Cleared after library(), so that anything recorded while the window was loaded is not
        // counted for the command.
        m_palette.rebuilds.clear();
        ASSERT_TRUE(c.command()) << c.name;
        EXPECT_EQ(m_palette.rebuilds, c.rebuilds) << c.name;
    }
    m_brushes.importStatus = 0;
}

TEST_F(BrushLibrary, AFailedCopyOrCreationIsShownAndReportedAsAFailure)
{
    library();
    selectPanel(0);
    // Makes the library in memory refuse the copy, so that the controller's handling of a failure
    // is what is tested.
    m_brushes.failCopy = true;
    // Emptied so that the check below speaks of this command alone; a brush change recorded here
    // would mean that the failed copy had moved the selection.
    m_palette.changes.clear();
    EXPECT_FALSE(controller().perform(526));
    EXPECT_EQ(m_alerts.texts.back(), "Sorry, the brush could not be copied.");
    EXPECT_TRUE(m_palette.changes.empty()) << "the brush stays";
}

TEST_F(BrushLibrary, ResetsOfTheLayoutAndOfTheBrushesHideTheLibraryAtItsDefaults)
{
    TpBrushLibrary& shown = library();
    // Any size other than the default will do: without it, the check after the reset would pass
    // even if nothing were resized.
    shown.resizeWindow(QSize(500, 600));
    controller().OnToUpdateUI(qoPersistentData::PrefResetType(Controller::kResetLayout));
    EXPECT_FALSE(controller().isVisible());
    EXPECT_EQ(shown.size(), shown.defaultWindowSize());

    // The first reset hid the window, so it is shown again to let the second one prove that it
    // hides it too.
    controller().show();
    shown.resizeWindow(QSize(500, 600));
    // The library changes without the panels being told; they must show the two new sets because
    // of the reset alone.
    m_brushes.fill({1, 1});
    m_brushes.selected = 101;
    controller().OnToUpdateUI(qoPersistentData::PrefResetType(Controller::kResetBrushes));
    EXPECT_FALSE(controller().isVisible());
    EXPECT_EQ(shown.size(), shown.defaultWindowSize());
    EXPECT_EQ(panelNames(), setNames()) << "rebuilt from the library";
    // The reset also has to take over the library's selected brush, 101, in place of the one the
    // controller knew.
    EXPECT_EQ(controller().currentBrush(), 101u);
}

// ---- the marking menu's commands through the dialogs ----------------------------------------

TEST_F(BrushLibrary, TheMenusNewBrushImportAndExportRunTheirDialogs)
{
    library();
    selectPanel(1);
    TpBrushMM menu;

    // New Brush: a new brush of the chosen type after the current one.
    whenShown([](QWidget& dialog) {
        dialog.findChild<QAbstractButton*>(QStringLiteral("type1"))->click();
        click(dialog, "createButton");
    });
    menu.handleMMSelection(&controller(), 524);
    // The button type1 has media type 4, and B, the selected set, is number 1.
    EXPECT_EQ(m_brushes.log.back(), "create 4 in 1");
    EXPECT_EQ(m_brushes.sets[1].brushes.size(), 3u);
    EXPECT_EQ(m_palette.changes.back().first, m_brushes.sets[1].brushes.back());
    EXPECT_EQ(controller().shownLibrary()->groups()[1]->items().size(), 3);

    // Cancelled, nothing happens.
    const size_t logged = m_brushes.log.size();
    whenShown([](QWidget& dialog) { click(dialog, "cancelButton"); });
    menu.handleMMSelection(&controller(), 524);
    EXPECT_EQ(m_brushes.log.size(), logged);

    // Import and Export Brush Set go through the file panels.
    std::vector<TpCocoaBrushPersistenceHandler::Request> asked;
    QString answer = QStringLiteral("/tmp/in/Inks.ikbrushes");
    // Captures asked and answer by reference, so changing answer later changes what the next panel
    // returns. TearDown removes the function.
    TpCocoaBrushPersistenceHandler::setPanel([&](const TpCocoaBrushPersistenceHandler::Request& r, QString& chosen) {
        asked.push_back(r);
        chosen = answer;
        return true;
    });
    // Selected by index to fix where the import goes: after set 1, so the new set becomes number
    // 2.
    controller().setSelectedSet(1);
    menu.handleMMSelection(&controller(), 530);
    EXPECT_EQ(m_brushes.log.back(), "import /tmp/in/Inks.ikbrushes");
    EXPECT_EQ(setNames()[2], L"Imported 0") << "after the selected set";
    EXPECT_EQ(panelNames(), setNames());
    EXPECT_EQ(controller().selectedSet(), 2u) << "the new set's panel is selected";

    answer = QStringLiteral("/tmp/out/Mine.ikbrushes");
    menu.handleMMSelection(&controller(), 531);
    // One panel for the import and one for the export; the second is the save panel, and it
    // suggests the name of the set just imported.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_TRUE(asked[1].save);
    EXPECT_EQ(asked[1].name, QStringLiteral("Imported 0"));
    EXPECT_EQ(m_brushes.log.back(), "export 2 /tmp/out/Mine.ikbrushes");

    m_brushes.failExport = true;
    EXPECT_FALSE(controller().perform(531));
    EXPECT_EQ(m_alerts.texts.back(), "Sorry, the brush set could not be exported.");

    m_brushes.sets[2].brushes.clear();
    // failExport is still on, yet the message is the one about the empty set: that check comes
    // before the export is tried.
    EXPECT_FALSE(controller().perform(531));
    EXPECT_EQ(m_alerts.texts.back(), "This brush set is empty. No brushes are exported.");
}

TEST_F(BrushLibrary, AnImportThroughTheNewBrushDialogRenumbersThePanels)
{
    library();
    // Answers each panel with the same file, so the dialog ends at the first click on its import
    // button.
    TpCocoaBrushPersistenceHandler::setPanel([](const TpCocoaBrushPersistenceHandler::Request&, QString& chosen) {
        chosen = QStringLiteral("/tmp/in/More.zip");
        return true;
    });
    whenShown([](QWidget& dialog) { click(dialog, "importButton"); });
    ASSERT_TRUE(controller().perform(524));
    // No set is selected, so the imported set goes to the front and A, B and C each move on by
    // one.
    EXPECT_EQ(setNames(), (std::vector<std::wstring>{L"Imported 0", L"A", L"B", L"C"}));
    EXPECT_EQ(panelNames(), setNames());
    const unsigned firstImported = m_brushes.sets[0].brushes[0];
    EXPECT_EQ(m_palette.changes.back(), std::make_pair(firstImported, 1));

    // The second panel shows "A": renaming it renames "A".
    TpQBrushGroup& second = *controller().shownLibrary()->groups()[1];
    // A's panel stood for set 0 before the import. Had it kept that number, the new name would
    // land on the imported set.
    second.nameEdit()->setName(QStringLiteral("Inks"));
    second.editGroupName();
    // Renaming changes the displayed name only; the set's own name, by which it is found, stays.
    EXPECT_EQ(m_brushes.sets[1].name, L"A");
    EXPECT_EQ(m_brushes.sets[1].display, L"Inks");

    // A failed import keeps the brush and says why.
    m_brushes.importStatus = 2;
    m_palette.changes.clear();
    whenShown([](QWidget& dialog) { click(dialog, "importButton"); });
    EXPECT_FALSE(controller().perform(524));
    // The list was cleared just before, so its being empty means that the failed import selected
    // no brush.
    EXPECT_TRUE(m_palette.changes.empty());
    EXPECT_EQ(m_alerts.texts.back(), utf8(TpBrushManager::getImportErrorString(2)));
}

TEST_F(BrushLibrary, RenamingRefusesAnEmptyNameOnly)
{
    library();
    TpQBrushGroup& first = *controller().shownLibrary()->groups()[0];
    first.nameEdit()->setName(QStringLiteral("Set A"));
    first.editGroupName();
    // The field already held Set A, the name shown for the set A, so the library is not even
    // called.
    EXPECT_TRUE(m_brushes.log.empty()) << "the same name changes nothing";
    // Spaces alone count as empty once trimmed. The refusal must also put the old name back in the
    // field, or the panel would show a name the set does not have.
    first.nameEdit()->setName(QStringLiteral("   "));
    first.editGroupName();
    EXPECT_EQ(m_alerts.texts.back(), "The brush set name is already used or empty. Please rename it.");
    EXPECT_EQ(first.nameEdit()->getName(), QStringLiteral("Set A"));
    first.nameEdit()->setName(QStringLiteral(" Set B "));
    first.editGroupName();
    EXPECT_EQ(m_brushes.sets[0].display, L"Set B") << "another set's name is taken, trimmed";
}

TEST_F(BrushLibrary, TheDeleteQuestionIsAskedWithTheDragsStill)
{
    library();
    TpBrushGroupDragLogic& drags = TpBrushGroupDragLogic::instance();
    drags.scrollTimer().start();
    // Starts as true, so the test also fails if the question is never asked and the value never
    // sampled.
    bool scrolling = true;
    // The timer is looked at while the question is up. A modal question keeps handling events, so
    // a running scroll timer would move the list beneath it.
    m_alerts.whileAsked = [&] { scrolling = drags.scrollTimer().isActive(); };
    // A brush added to C that is not the current one, so deleting it must leave brush 100
    // selected.
    m_brushes.sets[2].brushes.push_back(200);
    ASSERT_TRUE(controller().deleteBrush(200));
    EXPECT_FALSE(scrolling);
    EXPECT_EQ(m_alerts.texts.back(), "Are you sure you want to delete this brush?");
    EXPECT_EQ(m_palette.changes.back(), std::make_pair(100u, 1)) << "another brush: the selected one marked";
}

// ---- an import from outside -----------------------------------------------------------------

TEST_F(BrushLibrary, AFileFromOutsideShowsTheLibraryScrollsToTheTopAndFlashesTheFirstSet)
{
    // Four full sets make the list higher than its viewport; without a scroll range there would be
    // nothing to animate.
    m_brushes.fill({36, 36, 36, 36});
    TpBrushLibrary& shown = library();
    QScrollBar* bar = shown.scrollArea()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 200);
    // Not a multiple of the scroll step of 40, so the last step has to stop at the top instead of
    // passing it.
    bar->setValue(130);
    ASSERT_TRUE(controller().importBrushFile(qoString::IString(L"/tmp/x.IKBrushes"), kNoSet));
    EXPECT_TRUE(controller().isVisible());
    EXPECT_EQ(panelNames().front(), L"Imported 0");
    ASSERT_TRUE(shown.importScrollTimer().isActive());
    EXPECT_EQ(bar->value(), 130) << "the scroll position kept through the reload";

    // A selection made now would compete with that of the imported set, which comes when the
    // scroll ends.
    shown.groupSelected(shown.groups()[2]->setName());
    EXPECT_FALSE(shown.groups()[2]->isSelected()) << "no selection while it scrolls";

    std::vector<int> values;
    // Steps the timer's handler by hand instead of waiting. The limit of ten ends the loop should
    // the scroll never stop itself.
    while (shown.importScrollTimer().isActive() && values.size() < 10) {
        shown.onImportScroll();
        values.push_back(bar->value());
    }
    // From 130 down by 40 gives 90, 50 and 10; the fourth step would reach -30 and is held at 0,
    // where the timer stops.
    EXPECT_EQ(values, (std::vector<int>{90, 50, 10, 0}));
    TpQBrushGroup& first = *shown.groups()[0];
    EXPECT_TRUE(first.isSelected());
    EXPECT_EQ(controller().selectedSet(), 0u);
    // Starts with the value before the first tick, so the list has one more entry than there are
    // ticks.
    std::vector<int> alphas{first.borderAlpha()};
    while (first.borderTimer().isActive()) {
        first.onBorderAnimation();
        alphas.push_back(first.borderAlpha());
    }
    // The border fades by 15 a tick, and 255 / 15 = 17 ticks bring it to exactly 0.
    ASSERT_EQ(alphas.size(), 18u) << "17 ticks";
    EXPECT_EQ(alphas.front(), 255);
    EXPECT_EQ(alphas[1], 240);
    EXPECT_EQ(alphas.back(), 0);
}

TEST_F(BrushLibrary, AFailedImportSaysWhyAndChangesNothing)
{
    const int statuses[] = {1, 2, 3, 4};
    // Goes by the same index as statuses. The last two statuses share one message, and so both
    // have to be tried.
    const char* texts[] = {
        "These brushes were made in the latest version of Inkmoor. Please update to the newest version to import "
        "them.",
        "Sorry, we cannot recognize your brush file. Ensure it is a Inkmoor Brush (.ikbrushes, .xml, and .zip) file, "
        "before trying again.",
        "Sorry, an error occured while importing brushes.", "Sorry, an error occured while importing brushes."};
    library();
    for (int i = 0; i < 4; ++i) {
        m_brushes.importStatus = statuses[i];
        qoString::IString error;
        // This form hands the reason back through error, which is new in each round, so a text
        // left from the round before cannot pass.
        EXPECT_FALSE(controller().importBrushFile(qoString::IString(L"/tmp/y.zip"), kNoSet, error));
        EXPECT_EQ(utf8(error), texts[i]) << statuses[i];
    }
    EXPECT_EQ(panelNames(), (std::vector<std::wstring>{L"A", L"B", L"C"}));
    // The scroll and flash belong to a successful import; a failure must leave the list where it
    // is.
    EXPECT_FALSE(controller().shownLibrary()->importScrollTimer().isActive());
}

// ---- set drags ------------------------------------------------------------------------------

TEST_F(BrushLibrary, ADroppedSetLandsBeforeOrAfterThePanelUnderIt)
{
    TpBrushLibrary& shown = library();
    // The panels take their places when the layout's request is served.
    QApplication::processEvents();
    const auto& groups = shown.groups();
    // Drags work in screen coordinates, so points are given inside a panel, 20 from its left edge,
    // and converted.
    const auto global = [&](int panel, int y) { return groups[panel]->mapToGlobal(QPoint(20, y)); };
    QWidget* viewport = shown.scrollArea()->viewport();
    const int h0 = groups[0]->height();
    // The lower half of a panel is reported as before the next one, so the gap between two panels
    // has one answer. Only the end of the list needs before to be false, as no panel follows
    // there. Points outside the viewport count as the nearest end.
    const struct { const char* name; QPoint at; int index; bool before; } cases[] = {
        {"upper half of the second", global(1, 5), 1, true},
        {"lower half of the first", global(0, h0 - 5), 1, true},
        {"lower half of the last", global(2, groups[2]->height() - 5), 2, false},
        {"above the viewport", viewport->mapToGlobal(QPoint(20, -5)), 0, true},
        {"below the viewport", viewport->mapToGlobal(QPoint(20, viewport->height() + 5)), 2, false},
    };
    for (const auto& c : cases) {
        bool before = false;
        EXPECT_EQ(shown.findDragHoverGroup(c.at, before), c.index) << c.name;
        EXPECT_EQ(before, c.before) << c.name;
    }

    // The marker shows where, 2 points high.
    shown.groupDragMove(global(0, h0 - 5));
    ASSERT_NE(shown.dropMarker(), nullptr);
    EXPECT_TRUE(shown.dropMarker()->isVisible());
    // The lower half of the first panel means before the second, so the marker lies along the
    // second panel's top edge, over its full width.
    EXPECT_EQ(shown.dropMarker()->geometry(), QRect(groups[1]->pos(), QSize(groups[1]->width(), 2)));

    // The first set dropped on its own lower half stays.
    selectPanel(0);
    // At 5 from its top the target is before panel 0, which is the place the set already has, so
    // no move follows.
    shown.groupDragDrop(global(0, 5));
    EXPECT_FALSE(shown.dropMarker()->isVisible());
    EXPECT_EQ(setNames(), (std::vector<std::wstring>{L"A", L"B", L"C"}));
    // Dropped below the list it goes last: to 3, one before it once it left 0.
    shown.groupDragDrop(viewport->mapToGlobal(QPoint(20, viewport->height() + 5)));
    EXPECT_EQ(m_brushes.log.back(), "move 0 3");
    EXPECT_EQ(setNames(), (std::vector<std::wstring>{L"B", L"C", L"A"}));
    EXPECT_EQ(panelNames(), setNames());
    // The selection travels with the set: once A has left 0, the end of the list is index 2.
    EXPECT_EQ(controller().selectedSet(), 2u);
    // And above the list back to the top.
    shown.groupDragDrop(viewport->mapToGlobal(QPoint(20, -5)));
    EXPECT_EQ(setNames(), (std::vector<std::wstring>{L"A", L"B", L"C"}));
    EXPECT_EQ(panelNames(), setNames());
    // Back at the front, the same set is selected under its first index again.
    EXPECT_EQ(controller().selectedSet(), 0u);
}

TEST_F(BrushLibrary, ASetDraggedAboveOrBelowTheListScrollsIt)
{
    m_brushes.fill({36, 36, 36, 36});
    TpBrushLibrary& shown = library();
    TpBrushGroupDragLogic& drags = TpBrushGroupDragLogic::instance();
    QPoint pointer;
    // The drag logic reads the pointer through this function, so assigning the local variable
    // moves the mouse. It is captured by reference and has to be removed before the test returns.
    drags.setPointer([&] { return pointer; });
    QScrollBar* bar = shown.scrollArea()->verticalScrollBar();
    bar->setValue(100);
    QWidget* viewport = shown.scrollArea()->viewport();

    pointer = viewport->mapToGlobal(QPoint(20, -10));
    drags.onDragMove();
    ASSERT_TRUE(drags.scrollTimer().isActive());
    // Runs one tick of the scroll timer by hand: 100 - 4 = 96.
    drags.updateScrollStatus();
    EXPECT_EQ(bar->value(), 96);

    pointer = viewport->mapToGlobal(QPoint(20, 30));
    drags.onDragMove();
    // Coming back inside has to stop the timer, or the list would go on scrolling while the user
    // looks for a place to drop.
    EXPECT_FALSE(drags.scrollTimer().isActive()) << "inside the list";

    pointer = viewport->mapToGlobal(QPoint(20, viewport->height() + 40));
    drags.onDragMove();
    ASSERT_TRUE(drags.scrollTimer().isActive());
    drags.updateScrollStatus();
    // One tick down from 96. The pointer is 40 outside here and was 10 outside above, and both
    // move the list by 4: the distance does not matter.
    EXPECT_EQ(bar->value(), 100);
    // The pointer is still below the list, so the end of the drag itself has to stop the timer.
    drags.onDragStop();
    EXPECT_FALSE(drags.scrollTimer().isActive());
    drags.setPointer(nullptr);
}

// ---- brush drags between the panels ---------------------------------------------------------

TEST_F(BrushLibrary, ABrushDraggedToAnotherPanelMovesThereAndBothPanelsShowIt)
{
    TpBrushLibrary& shown = library();
    // The layout places the panels and buttons when events are handled; positions mapped before
    // that would be wrong.
    QApplication::processEvents();
    TpBrushItemDragLogic* logic = TpBrushItemDragLogic::instance();
    QPoint pointer;
    logic->setPointerPosition([&] { return pointer; });
    // Lists the brushes in the order the panel shows them, to be compared with the order in the
    // library.
    const auto ids = [](const TpQBrushGroup* panel) {
        std::vector<uint32_t> shownIds;
        for (const TpQBrushItem* item : panel->items())
            shownIds.push_back(item->brushId());
        return shownIds;
    };

    // Held still on a button, the first brush of A lifts as a brush drag.
    TpQBrushItem* lifted = shown.groups()[0]->items()[0];
    pointer = lifted->mapToGlobal(QPoint(20, 20));
    QTest::mousePress(lifted, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    ASSERT_TRUE(lifted->dragTimer().isActive());
    // Calls what the hold timer would call, so the test need not wait for it. The press must come
    // first, as it starts that timer.
    lifted->updateToDragStatus();
    ASSERT_TRUE(TpDrag::instance()->isDragging());
    EXPECT_EQ(TpDrag::instance()->source(), lifted);
    EXPECT_TRUE(lifted->isBrushHidden());

    // Over the left half of B's second button: before it.
    TpQBrushGroup* target = shown.groups()[1];
    // The second button of B shows 104, and 10 from its left edge is within its left half, so the
    // brush goes in at index 1, between 103 and 104.
    pointer = target->items()[1]->mapToGlobal(QPoint(10, 20));
    TpDrag::instance()->onDragMove();
    EXPECT_EQ(logic->hoverGroup(), target);
    // Sent to the lifted button though the pointer is over B: the widget that took the press also
    // gets the release. The drop place comes from pointer, not from this event's position.
    QTest::mouseRelease(lifted, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    // Carries out pending deleteLater calls, so that buttons the drop has replaced are gone before
    // the panels are checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_EQ(m_palette.moves, (std::vector<RecordingPalette::Move>{{100, "A", "B", 1}}));
    EXPECT_EQ(m_brushes.sets[0].brushes, (std::vector<uint32_t>{101, 102}));
    EXPECT_EQ(m_brushes.sets[1].brushes, (std::vector<uint32_t>{103, 100, 104}));
    EXPECT_EQ(ids(shown.groups()[0]), m_brushes.sets[0].brushes);
    EXPECT_EQ(ids(shown.groups()[1]), m_brushes.sets[1].brushes);

    // A brush held just above the list scrolls it.
    m_brushes.fill({36, 36, 36, 36});
    shown.loadAllGroups();
    QApplication::processEvents();
    // Fetched again, since loadAllGroups builds the panels anew and the old pointer must not be
    // used.
    lifted = shown.groups()[0]->items()[0];
    pointer = lifted->mapToGlobal(QPoint(20, 20));
    QTest::mousePress(lifted, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    lifted->updateToDragStatus();
    pointer = shown.scrollArea()->mapToGlobal(QPoint(20, -10));
    TpDrag::instance()->onDragMove();
    EXPECT_EQ(logic->scrollingArea(), shown.scrollArea());
    EXPECT_TRUE(logic->scrollTimer().isActive());
    // Brings the brush back over its own button before the release, so the drop is not made
    // outside the list.
    pointer = lifted->mapToGlobal(QPoint(20, 20));
    QTest::mouseRelease(lifted, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(logic->scrollTimer().isActive());
    // The function refers to the local pointer and the logic is shared, so it must not stay
    // behind.
    logic->setPointerPosition(nullptr);
}

TEST_F(BrushLibrary, ABrushDroppedAwayFromEverySetGoesByTheMarkingMenusDeleteRule)
{
    TpBrushItemDragLogic* logic = TpBrushItemDragLogic::instance();
    QPoint pointer;
    logic->setPointerPosition([&] { return pointer; });
    // asked tells whether the question comes up at all: a brush that may not be deleted is refused
    // without one, so its scripted OK must go unused.
    const struct
    {
        const char* name;
        bool offeredByAMenu;
        qoAlertMessage::Button answer;
        bool asked, deleted;
    } cases[] = {
        {"a custom brush, OK", false, qoAlertMessage::kOK, true, true},
        {"a custom brush, Cancel", false, qoAlertMessage::kCancel, true, false},
        {"a brush a marking menu offers", true, qoAlertMessage::kOK, false, false},
    };
    for (const auto& c : cases) {
        m_brushes.fill({3, 2, 4});
        m_brushes.menus = c.offeredByAMenu;
        // Set for every row, but it takes effect only where menus is true, so the one flag decides
        // between the rows.
        m_brushes.usedByMenus = {100};
        TpBrushLibrary& shown = library();
        QApplication::processEvents();
        // The drag and the marking menu must agree on what may be deleted, or dropping a brush
        // could remove one that the menu refuses to.
        EXPECT_EQ(logic->mayDelete(100), controller().canDeleteBrush(100)) << c.name;
        m_alerts.texts.clear();
        m_alerts.answers = {c.answer};

        TpQBrushItem* lifted = shown.groups()[0]->items()[0];
        ASSERT_EQ(lifted->brushId(), 100u);
        pointer = lifted->mapToGlobal(QPoint(20, 20));
        QTest::mousePress(lifted, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
        lifted->updateToDragStatus();
        // 400 beyond the window both ways, so the pointer is over no panel and not near the list's
        // edges either.
        pointer = shown.mapToGlobal(QPoint(shown.width() + 400, shown.height() + 400));
        TpDrag::instance()->onDragMove();
        // Called directly in place of waiting for the drag to turn into a deletion; the release
        // then acts on that state.
        logic->updateToDeleteStatus();
        QTest::mouseRelease(lifted, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        EXPECT_EQ(m_alerts.texts.size(), c.asked ? 1u : 0u) << c.name;
        // Deleting 100 leaves 101 and 102 in A; after a cancel or a refusal the set still has all
        // three.
        const bool gone = m_brushes.sets[0].brushes == std::vector<uint32_t>{101, 102};
        EXPECT_EQ(gone, c.deleted) << c.name;
        EXPECT_EQ(shown.groups()[0]->items().size(), m_brushes.sets[0].brushes.size()) << c.name;
        // The drag is shared, and one left open would get in the way of the next row's press.
        if (TpDrag::instance()->isDragging())
            TpDrag::instance()->stopDrag();
    }
    m_brushes.menus = false;
    logic->setPointerPosition(nullptr);
}

// ---- the preview strip ----------------------------------------------------------------------

TEST_F(BrushLibrary, ThePreviewCutsLongTextsAndRendersABurstOnce)
{
    int renders = 0;
    QSize asked;
    // Counts its calls and notes the size asked for, then returns an image of just that size, so
    // the label's pixmap shows whether the size survived.
    TpQBrushPreview::setStampRenderer([&](int w, int h) {
        ++renders;
        asked = QSize(w, h);
        return qo::Reference<ilVQMemoryImg>(new ilVQMemoryImg(ilSize(w, h, 1, 4), ilUChar, ilInterleaved));
    });
    TpBrushLibrary& shown = library();
    TpQBrushPreview& preview = *shown.preview();
    // Showing the library schedules an update of its own. It is stopped and the count set to zero,
    // so only the burst below is measured.
    preview.updateTimer().stop();
    renders = 0;

    // Far wider than the labels in any usual font, so both texts have to be cut.
    m_brushes.longName = std::wstring(200, L'W');
    m_brushes.sets[0].display = std::wstring(200, L'S');
    // Ends on the brush it began with: four changes, and the last one is what must be shown.
    for (unsigned id : {100u, 101u, 102u, 100u})
        preview.setBrush(id);
    // setBrush itself never renders; it only starts the timer.
    EXPECT_EQ(renders, 0);
    ASSERT_TRUE(preview.updateTimer().isActive());
    EXPECT_EQ(preview.updateTimer().interval(), 100);
    // Stopped and run by hand, so the pass happens once and the timer cannot add a second one.
    preview.updateTimer().stop();
    preview.updatePreview();
    EXPECT_EQ(renders, 1);
    // The test runs once more with QT_SCALE_FACTOR=2: the stamp is asked
    // at 200 x 200 pixels and shown at 100 x 100.
    const int r = qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qEnvironmentVariableIntValue("QT_SCALE_FACTOR") : 1;
    EXPECT_EQ(asked, QSize(100 * r, 100 * r));
    const QPixmap stamp = preview.stampLabel()->pixmap(Qt::ReturnByValue);
    EXPECT_EQ(stamp.size(), QSize(100 * r, 100 * r));
    EXPECT_EQ(stamp.devicePixelRatio(), r);
    EXPECT_EQ(preview.stampLabel()->size(), QSize(100, 100));

    const QString name = preview.nameLabel()->text();
    EXPECT_FALSE(name.isEmpty());
    EXPECT_LT(name.size(), 200);
    EXPECT_FALSE(name.endsWith(QStringLiteral("..")));
    EXPECT_TRUE(std::all_of(name.begin(), name.end(), [](QChar c) { return c == 'W'; })) << "no ellipsis";
    EXPECT_LE(preview.nameLabel()->fontMetrics().horizontalAdvance(name), preview.nameLabel()->width());
    const QString set = preview.setLabel()->text();
    EXPECT_TRUE(set.startsWith(QStringLiteral("Brush Set: SSS")));
    // The set line marks its cut with two dots, unlike the brush name, which just ends.
    EXPECT_TRUE(set.endsWith(QStringLiteral("S..")));
    // 155 is the 20 + 15 + 20 of margins and the stamp's 100.
    EXPECT_EQ(preview.nameLabel()->width(), preview.width() - 155);

    // A brush without an icon leaves the strip as it was.
    preview.setBrush(9999);
    EXPECT_EQ(preview.brushId(), 100u);
    // The renderer is static and captures local variables by reference, so it has to go before
    // they do.
    TpQBrushPreview::setStampRenderer(nullptr);
}

} // namespace
