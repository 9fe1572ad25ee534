/*
 * Stands between the palette window, the brush library and the brush manager: it makes and shows
 * the window, carries a brush choice or move to both views and the data, and stores the frame. The
 * view exists only after the window manager has been asked for it, so calls to it are guarded.
 * Changes to the quick set end in refreshLayout(), which rebuilds the content. A data reset comes
 * in two steps, OnToResetData() for the brushes and OnToUpdateUI() for the window.
 */
#include "TpBrushPaletteWindowController.h"

#include "BrushWindowsPort.h"
#include "TpBrush.h"
#include "TpBrushActions.h"
#include "TpBrushLibraryController.h"
#include "TpBrushManager.h"
#include "TpBrushPalette.h"
#include "TpModelessDialogManager.h"
#include "TpQWindowMgr.h"
#include "ToolsPort.h"
#include "qoPersistentData.h"
#include "qoPlaybackManager.h"
#include "qoUIDockAttribute.h"
#include "qoUIFakeMainWindow.h"

namespace {

// May stay null; a reset then leaves this step out.
TpBrushPaletteWindowController::MarkingMenusReset sMarkingMenusReset = nullptr;

} // namespace

TpBrushPaletteWindowController& TpBrushPaletteWindowController::instance()
{
    // Lives to the process end: the window manager and the reset list hold it.
    static TpBrushPaletteWindowController* sController = new TpBrushPaletteWindowController();
    return *sController;
}

TpBrushPaletteWindowController::TpBrushPaletteWindowController()
{
    // From here on the window manager can ask for the window; the creator keeps a reference to
    // this object.
    TpBrushPalette::registerCreator(*this);
    TpBrushPaletteController::install(this);
    qoPersistentData::registerResetHandler(this);
}

void TpBrushPaletteWindowController::setMarkingMenusReset(MarkingMenusReset reset)
{
    sMarkingMenusReset = reset;
}

TpQWindow* TpBrushPaletteWindowController::window()
{
    return TpQWindowMgr::instance()->brushPaletteQWindow();
}

void TpBrushPaletteWindowController::show()
{
    // Called for its effect: the first request makes the window, and its creator hands it over
    // through setView().
    window();
    if (m_view)
        m_view->showWindow();
    TpModelessDialogManager::theOne().setBrushPaletteVisible(true);
}

void TpBrushPaletteWindowController::hide()
{
    // Goes by the existing view and not by window(), so that hiding never makes a window.
    if (m_view)
        m_view->hideWindow();
    TpModelessDialogManager::theOne().setBrushPaletteVisible(false);
}

void TpBrushPaletteWindowController::onClose() {}

void TpBrushPaletteWindowController::storeFrameInfo()
{
    TpBrushPalette* w = palette();
    if (!w || !w->isUserPlaced())
        return;
    const QRect frame = w->frameGeometry();
    TpModelessDialogManager& dialogs = TpModelessDialogManager::theOne();
    dialogs.setBrushPalettePosition(frame.left(), frame.top());
    dialogs.setBrushPaletteSize(frame.width(), frame.height());
    dialogs.setBrushPaletteDockPosition(w->getDockPos(qoUI::DockAttribute::fakeMainWindow()));
}

void TpBrushPaletteWindowController::changeBrush(unsigned int brushId, int flags)
{
    if (TpBrushLibraryController* library = TpBrushLibraryController::instance())
        library->changeBrushUI(brushId);
    // The mark is set with 1 whatever the caller's flags are; those go only to the action queued
    // below.
    if (TpBrushPalette* w = palette())
        w->changeBrush(brushId, 1);
    ToolsPort& tools = tpPort<ToolsPort>();
    tools.exitProblemModes(true);
    qoPlaybackManager::instance()->addAction(new TpChangeBrushAction(brushId, flags), true);
    tools.activateTool(0);
}

void TpBrushPaletteWindowController::moveBrush(unsigned int brushId, const qoString::IString& fromSet,
                                               const qoString::IString& toSet, int position)
{
    TpBrushManager& brushes = TpBrushManager::theOne();
    qo::vector<BrushGroupInfo> groups;
    brushes.getGroupInfo(groups);
    // Points into the local group list, so it is valid only as long as that list is left
    // unchanged.
    const BrushGroupInfo* target = nullptr;
    for (const BrushGroupInfo& group : groups)
        if (group.name == toSet)
            target = &group;
    if (!target)
        return;
    // Turns a position into the id of the brush to insert before. In a set of five, position 2
    // means before the third brush; -1 or 5 means the end.
    const uint32_t before = position >= 0 && size_t(position) < size_t(target->brushes.size())
                                ? target->brushes[size_t(position)].cmdId
                                : TpBrushManager::kAtEnd;
    // A refused move leaves both views as they are.
    if (!brushes.moveBrush(brushId, target->index, before))
        return;
    refreshGroup(fromSet, toSet);
    if (TpBrushLibraryController* library = TpBrushLibraryController::instance())
        library->brushReorder(brushId, fromSet, toSet, position);
}

void TpBrushPaletteWindowController::notifyBrushChanged(int flags)
{
    if (TpBrushPalette* w = palette())
        w->changeBrush(TpBrush::m_QueueHead, flags);
}

void TpBrushPaletteWindowController::refreshGroup(const qoString::IString& fromSet, const qoString::IString& toSet)
{
    const qoString::IString quick = TpBrushManager::theOne().getQuickBrushSetName();
    // The palette shows just the quick set, so a move between two other sets needs no rebuild.
    if (fromSet == quick || toSet == quick)
        refreshGroup();
}

void TpBrushPaletteWindowController::refreshGroup()
{
    if (TpBrushPalette* w = palette())
        w->refreshLayout();
}

void TpBrushPaletteWindowController::onPinToPalette()
{
    // The order matters: show() makes the window if needed, the rebuild brings in the current
    // brushes, and the default size is counted from them. Without setUserPlaced(),
    // storeFrameInfo() would return without storing anything.
    show();
    OnFeatureChangedUpdateUI();
    if (TpBrushPalette* w = palette()) {
        w->defaultSize();
        w->setUserPlaced();
    }
    storeFrameInfo();
}

void TpBrushPaletteWindowController::toggleBrushProperty()
{
    BrushWindowsPort& windows = tpPort<BrushWindowsPort>();
    if (windows.isVisible(BrushWindowsPort::kBrushEditor))
        windows.hide(BrushWindowsPort::kBrushEditor);
    else
        windows.show(BrushWindowsPort::kBrushEditor);
    // A library opened without a user folder is edited in the library window.
    if (TpBrushManager::theOne().isWithoutUserFolder())
        windows.show(BrushWindowsPort::kBrushLibrary);
}

void TpBrushPaletteWindowController::toggleBrushLibrary()
{
    BrushWindowsPort& windows = tpPort<BrushWindowsPort>();
    if (windows.isVisible(BrushWindowsPort::kBrushLibrary))
        windows.hide(BrushWindowsPort::kBrushLibrary);
    else
        windows.show(BrushWindowsPort::kBrushLibrary);
}

void TpBrushPaletteWindowController::OnFeatureChangedUpdateUI()
{
    refreshGroup();
}

void TpBrushPaletteWindowController::OnToResetData(qoPersistentData::PrefResetType type)
{
    // The type is a set of bits, so a reset of several kinds at once is handled here too.
    if (!(type & TpModelessDialogManager::kResetBrushes))
        return;
    TpBrushManager::theOne().reset();
    if (sMarkingMenusReset)
        sMarkingMenusReset();
    // Comes after the reset, so that the choice is made among the restored brushes.
    changeBrush(0, 0);
}

void TpBrushPaletteWindowController::OnToUpdateUI(qoPersistentData::PrefResetType type)
{
    const bool layout = type & TpModelessDialogManager::kResetAll;
    const bool brushes = type & TpModelessDialogManager::kResetBrushes;
    if (!layout && !brushes)
        return;
    TpBrushPalette* w = palette();
    if (brushes && w) {
        // The rebuild is needed only when brushes were reset; the mark is then set again on the
        // new buttons. A pure layout reset goes straight to the placing.
        w->refreshLayout();
        w->changeBrush(TpBrush::m_QueueHead, 0);
    }
    if (w) {
        // Reads the stored position anew, which the reset may have put back to the default.
        w->positionWindow();
        w->defaultSize();
    }
    // Reached for both kinds of reset, so a palette that was hidden comes up again, and one that
    // did not exist is made.
    show();
}
