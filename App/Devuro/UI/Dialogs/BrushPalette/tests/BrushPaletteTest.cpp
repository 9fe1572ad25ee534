// The brush palette over a copy of the factory library: its default
// heights, the scroll by whole rows, the library button's tip, the one path
// of a brush selection, moves of brushes and the brush reset.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "PaletteRig.h"
#include "TpBrush.h"
#include "TpCommandControls.h"
#include "TpCommandID.h"
#include "TpHotkeyHandler.h"
#include "TpModelessDialogManager.h"
#include "TpQIconButton.h"
#include "TpQt.h"
#include "qoPersistentData.h"

namespace {

TEST(BrushPaletteHeight, ShowsFiveEightOrTwelveRowsAndHalfARowWhenTheyDoNotAllFit)
{
    const int chrome = 33;
    struct Case
    {
        int brushes, visibleRows;
        bool half;
    } cases[] = {{9, 5, true}, {16, 8, true}, {30, 12, true}, {6, 5, false}, {0, 5, false}, {10, 5, true},
                 {14, 5, true}, {22, 8, true}, {24, 12, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.brushes);
        EXPECT_EQ(TpBrushPalette::defaultHeightFor(c.brushes, chrome),
                  chrome + 40 + c.visibleRows * 40 + (c.half ? 20 : 0));
    }
}

TEST_F(PaletteRig, ShowsTheQuickSetTwoColumnsWideUnderItsTitleRow)
{
    TpBrushPalette& palette = shownPalette();
    ASSERT_FALSE(quick().empty());
    EXPECT_EQ(shown(palette), quick());
    EXPECT_EQ(palette.width(), 2 * 40 + 2 * palette.frameBorderSize());
    EXPECT_EQ(palette.group()->groupSize(), QSize(80, int((quick().size() + 1) / 2) * 40));
    const QList<TpQBrushItem*>& items = palette.group()->items();
    ASSERT_GE(items.size(), 3);
    EXPECT_EQ(items[1]->pos() - items[0]->pos(), QPoint(40, 0));
    EXPECT_EQ(items[2]->pos() - items[0]->pos(), QPoint(0, 40));
    EXPECT_EQ(checkedId(&palette), TpBrush::m_QueueHead);
    EXPECT_EQ(palette.scrollArea()->height(), palette.height() - palette.chromeHeight() - 40);
    EXPECT_TRUE(TpModelessDialogManager::theOne().getBrushPaletteVisible());
    controller.hide();
    EXPECT_FALSE(TpModelessDialogManager::theOne().getBrushPaletteVisible());
}

TEST_F(PaletteRig, AScrollDragEndsOnAWholeRow)
{
    TpBrushPalette& palette = shownPalette();
    QScrollBar* bar = palette.scrollArea()->verticalScrollBar();
    bar->setRange(0, 400);
    const std::pair<int, int> cases[] = {{59, 40}, {60, 80}, {0, 0}, {19, 0}, {20, 40}, {80, 80}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        bar->setValue(c.first);
        palette.ScrollEnd();
        EXPECT_EQ(bar->value(), c.second);
    }
    bar->setValue(100);
    palette.ScrollMove(30);
    EXPECT_EQ(bar->value(), 70);
    palette.ScrollMove(-1000);
    EXPECT_EQ(bar->value(), 400);
}

TEST_F(PaletteRig, TheLibraryButtonsTipFollowsTheLibrarysHotkey)
{
    TpBrushPalette& palette = shownPalette();
    ASSERT_TRUE(palette.libraryButton());
    const auto tip = [&] { return TpQt::asIString(palette.libraryButton()->toolTip()); };
    TpHotkeyHandler* hotkeys = TpHotkeyHandler::makeMeTheOne();
    const qoString::IString label(L"Brush Library");
    EXPECT_TRUE(tip() == hotkeys->appendHotkeyString(label, true, kCmdToggleBrushLibrary, false));
    const qoString::IString before = tip();

    // A new binding, as the preferences make it, and its announcement.
    hotkeys->updateHotkey(kCmdToggleBrushLibrary, 'J', false);
    TpCommandControls::theOne().updateHotkey(kCmdToggleBrushLibrary, 'J', false);
    EXPECT_FALSE(tip() == before);
    EXPECT_TRUE(tip() == hotkeys->appendHotkeyString(label, true, kCmdToggleBrushLibrary, false));
    hotkeys->resetHotkeysToDefault();
    TpCommandControls::theOne().updateHotkeys(false);
    EXPECT_TRUE(tip() == before);
}

TEST_F(PaletteRig, ASelectionMarksTheLibraryAndPaletteThenLeavesModesThenActsThenActivatesTheBrushTool)
{
    TpBrushPalette& palette = shownPalette();
    const unsigned id = quick().back();
    sLog.clear();
    palette.group()->items().back()->click();
    // A click of a button emits nothing: the button's own press machine does.
    EXPECT_TRUE(sLog.empty());
    palette.ItemSelected(id);
    const std::vector<std::string> expected = {"changeBrushUI " + std::to_string(id),
                                               "exitProblemModes true marked " + std::to_string(id),
                                               "perform " + std::to_string(id), "notify 1", "activateTool 0"};
    EXPECT_EQ(sLog, expected);

    sLog.clear();
    controller.changeBrush(id, 8);
    EXPECT_EQ(sLog[3], "notify 8") << "the flags given travel with the action";
}

TEST_F(PaletteRig, AMoveGoesToTheBrushManagerFirstAndTheWindowsFollowOnlyOnSuccess)
{
    TpBrushPalette& palette = shownPalette();
    const std::vector<unsigned> before = quick();
    ASSERT_GE(before.size(), 3u);
    const qoString::IString set = brushes.getQuickBrushSetName();
    const std::string name = text(set);

    std::vector<unsigned> atEnd(before.begin() + 1, before.end());
    atEnd.push_back(before[0]);
    struct Case
    {
        const char* what;
        int position;
        std::vector<unsigned> after;
    } cases[] = {{"to the end", -1, atEnd}, {"before the first", 0, before}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sLog.clear();
        controller.moveBrush(before[0], set, set, c.position);
        EXPECT_EQ(quick(), c.after);
        EXPECT_EQ(shown(*controller.palette()), c.after) << "the palette is built again";
        ASSERT_EQ(sLog.size(), 1u);
        EXPECT_EQ(sLog[0], "brushReorder " + std::to_string(before[0]) + " " + name + ">" + name + " " +
                               std::to_string(c.position));
    }

    sLog.clear();
    TpQPaletteBrushGroup* group = controller.palette()->group();
    controller.moveBrush(before[0], set, qoString::IString(L"no such set"), 0);
    controller.moveBrush(123456, set, set, 0);
    EXPECT_EQ(quick(), before);
    EXPECT_TRUE(sLog.empty());
    EXPECT_EQ(controller.palette()->group(), group) << "a refused move leaves the palette as it is";
    (void)palette;
}

TEST_F(PaletteRig, TheBrushResetBringsTheFactoryBrushesUnlessALoadedLibrarySuspendsIt)
{
    uint32_t made = 0;
    ASSERT_TRUE(brushes.createBrush(BrushPreset::Brush, 0, TpBrushManager::kAtEnd, made));
    ASSERT_TRUE(brushes.isValid(made));
    const auto reset = [&] {
        sLog.clear();
        controller.OnToResetData(qoPersistentData::PrefResetType(TpModelessDialogManager::kResetBrushes));
    };

    // A library just loaded from a file sends the same reset: it stays.
    brushes.setSuspendReset(true);
    reset();
    brushes.setSuspendReset(false);
    EXPECT_TRUE(brushes.isValid(made));

    reset();
    EXPECT_FALSE(brushes.isValid(made));
    EXPECT_EQ(sMenuResets, 2) << "the menus drop their custom brushes at each reset";
    const std::vector<std::string> selected = {"changeBrushUI 0", "exitProblemModes true marked " +
                                                                      std::to_string(~0u),
                                               "perform 0", "notify 0", "activateTool 0"};
    EXPECT_EQ(sLog, selected);

    sLog.clear();
    controller.OnToResetData(qoPersistentData::PrefResetType(TpModelessDialogManager::kResetColours));
    EXPECT_TRUE(sLog.empty()) << "other bits are not the palette's";
}

TEST_F(PaletteRig, TheUIResetOfTheBrushesShowsTheRebuiltPalette)
{
    TpBrushPalette& palette = shownPalette();
    controller.hide();
    TpQPaletteBrushGroup* before = palette.group();
    controller.OnToUpdateUI(qoPersistentData::PrefResetType(TpModelessDialogManager::kResetBrushes));
    EXPECT_TRUE(palette.isVisible());
    EXPECT_NE(palette.group(), before);
    EXPECT_EQ(palette.height(), palette.defaultHeight());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(shown(palette), quick());
}

} // namespace

namespace {

TEST_F(PaletteRig, AFrameTheWindowTookByItselfIsNotStoredOneTheUserGaveIs)
{
    TpModelessDialogManager& stored = TpModelessDialogManager::theOne();
    const auto position = [&] {
        int x = 0, y = 0;
        stored.getBrushPalettePosition(x, y);
        return QPoint(x, y);
    };
    const QPoint never(TpModelessDialogManager::kDefaultPosition.x, TpModelessDialogManager::kDefaultPosition.y);
    stored.setBrushPalettePosition(never.x(), never.y());
    TpBrushPalette& palette = shownPalette();
    palette.move(30, 40);
    controller.storeFrameInfo();
    EXPECT_EQ(position(), never) << "placed by itself, it is placed again at the next start";
    palette.setUserPlaced();
    controller.storeFrameInfo();
    EXPECT_EQ(position(), palette.frameGeometry().topLeft());
    stored.setBrushPalettePosition(never.x(), never.y());
}

} // namespace
