/*
 * Lets a test drive the real palette and then compare sLog with the calls it expects, in order.
 * PaletteRig starts the library, installs the recorders in SetUp and takes them out in TearDown;
 * the recorders append one text line per logged call. The log and the menu counter are globals in
 * an unnamed namespace, so each source file that includes this has its own pair, cleared before
 * each test.
 */
#pragma once

// The brush palette over a copy of the factory library, with what its
// neighbours hear written into one log: the library's marks and moves, the
// tools' mode exits and activations, and the change-brush actions performed.

#include <functional>
#include <string>
#include <vector>

#include <QApplication>
#include <QScrollBar>

#include "BrushLibraryFixture.h"
#include "ToolsPort.h"
#include "TpBrushLibraryController.h"
#include "TpBrushPalette.h"
#include "TpBrushPaletteWindowController.h"
#include "TpQBrushItem.h"
#include "TpQPaletteBrushGroup.h"
#include "TpQScrollArea.h"
#include "TpServiceRegistry.h"
#include "TpViewActionNeighbours.h"

namespace {

std::vector<std::string> sLog;

inline std::string text(const qoString::IString& s)
{
    return s.asUTF8();
}

// The ids the palette's buttons show, in their order.
inline std::vector<unsigned> shown(const TpBrushPalette& palette)
{
    std::vector<unsigned> ids;
    for (const TpQBrushItem* item : palette.group()->items())
        ids.push_back(item->brushId());
    return ids;
}

// Gives ~0u when there is no palette, no group or no checked item, so callers need no null check
// of their own. With several items checked, the first in button order wins.
inline unsigned checkedId(const TpBrushPalette* palette)
{
    if (palette && palette->group())
        for (const TpQBrushItem* item : palette->group()->items())
            if (item->isChecked())
                return item->brushId();
    return ~0u;
}

class RecordingLibrary : public TpBrushLibraryController
{
public:
    bool canCreateBrush() override { return false; }
    bool canDeleteGroup() override { return false; }
    bool canPinGroup() override { return false; }
    bool canCopyBrush() override { return false; }
    bool canDeleteBrush() override { return false; }
    void createCustomBrush() override {}
    // The question's scripted answer: OK deletes through the brush manager.
    void deleteCustomBrush(unsigned int brushId) override
    {
        // The request is logged before onAsk runs, and answerOk is read only after it. The hook
        // can therefore act while the question is open, or even change the answer.
        sLog.push_back("deleteCustomBrush " + std::to_string(brushId));
        if (onAsk)
            onAsk();
        if (answerOk)
            TpBrushManager::theOne().deleteBrush(brushId);
    }
    void copyBrush() override {}
    void createCustomGroup() override {}
    void deleteCustomGroup() override {}
    void pinCustomGroup() override {}
    void importCustomGroup() override {}
    void exportCustomGroup() override {}
    void changeBrushUI(unsigned int brushId) override { sLog.push_back("changeBrushUI " + std::to_string(brushId)); }
    void brushReorder(unsigned int brushId, const qoString::IString& fromSet, const qoString::IString& toSet,
                      int position) override
    {
        // Brush 7 moved from set A to position 2 of set B is logged as "brushReorder 7 A>B 2".
        sLog.push_back("brushReorder " + std::to_string(brushId) + " " + text(fromSet) + ">" + text(toSet) + " " +
                       std::to_string(position));
    }
    bool answerOk = true;
    std::function<void()> onAsk;
};

// The palette's mark is read when the tools hear of the change.
class RecordingTools : public ToolsPort
{
public:
    void exitProblemModes(bool commit) override
    {
        // The palette is looked up at the time of the call, so the entry shows which brush was
        // marked at that moment and pins the order of marking and mode exit. It may be null, which
        // checkedId accepts.
        const TpBrushPalette* palette = TpBrushPaletteWindowController::instance().palette();
        sLog.push_back(std::string("exitProblemModes ") + (commit ? "true" : "false") + " marked " +
                       std::to_string(checkedId(palette)));
    }
    void activateTool(int id) override { sLog.push_back("activateTool " + std::to_string(id)); }
};

class RecordingNeighbours : public TpViewActionNeighbours
{
public:
    void setAndEnqueueBrush(unsigned int id) override { sLog.push_back("perform " + std::to_string(id)); }
    void notifyBrushChanged(int flags) override { sLog.push_back("notify " + std::to_string(flags)); }
};

// A plain counter, because the reset hook is installed as the address of a free function and
// cannot carry fixture state.
int sMenuResets = 0;
inline void countMenuReset()
{
    ++sMenuResets;
}

class PaletteRig : public BrushLibrary
{
protected:
    void SetUp() override
    {
        BrushLibrary::SetUp();
        // A failed start leaves SetUp here, so nothing below is installed; TearDown still runs and
        // has to cope with that.
        ASSERT_TRUE(start());
        // Cleared after the start, so that entries left by an earlier test do not reach this one.
        sLog.clear();
        sMenuResets = 0;
        TpBrushLibraryController::install(&library);
        TpViewActionNeighbours::install(&neighbours);
        TpServiceRegistry::theOne().install<ToolsPort>(std::make_unique<RecordingTools>());
        TpBrushPaletteWindowController::setMarkingMenusReset(&countMenuReset);
    }
    void TearDown() override
    {
        // The palette goes first, while the recorders are still installed, so calls made during
        // its destruction still find them. The library and neighbours are members of this fixture
        // and have to be uninstalled before it is destroyed; the tools belong to the registry.
        if (TpBrushPalette* palette = controller.palette())
            delete palette;
        TpServiceRegistry::theOne().remove<ToolsPort>();
        TpViewActionNeighbours::install(nullptr);
        TpBrushLibraryController::install(nullptr);
        TpBrushPaletteWindowController::setMarkingMenusReset(nullptr);
        BrushLibrary::TearDown();
    }
    // The palette shown, its layout settled.
    TpBrushPalette& shownPalette()
    {
        controller.show();
        auto* palette = controller.palette();
        // Runs the events already posted, so that pending layout work is done before a test reads
        // geometry or scroll positions.
        QApplication::processEvents();
        return *palette;
    }
    std::vector<unsigned> quick() const
    {
        // Copied into a std::vector so that tests can compare it directly with lists of ids.
        qo::vector<unsigned int> ids;
        brushes.getQuickBrushes(ids);
        return std::vector<unsigned>(ids.begin(), ids.end());
    }

    TpBrushPaletteWindowController& controller = TpBrushPaletteWindowController::instance();
    RecordingLibrary library;
    RecordingNeighbours neighbours;
};

} // namespace
