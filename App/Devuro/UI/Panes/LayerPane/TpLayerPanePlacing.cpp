#include "TpLayerPaneController.h"

#include "TpBrushActions.h"
#include "TpLayerPaneView.h"
#include "TpModelessDialogManager.h"
#include "TpPane.h"
#include "TpPaneMgr.h"
#include "TpToolPaneController.h"
#include "qoBusyCursor.h"
#include "qoPlaybackManager.h"

namespace {

// Reset bits that lay the panes out again: the panes' reset and the
// Window menu's default layout.
constexpr unsigned int kLayoutResets = TpModelessDialogManager::kResetPanes | TpModelessDialogManager::kResetAll;

} // namespace

TpPane* TpLayerPaneController::pane()
{
    TpPane* made = TpPaneMgr::instance().layerPane();
    if (made && !made->controller())
        made->setController(this);
    return made;
}

void TpLayerPaneController::show()
{
    // A show at the start, before the main window is made, waits for it.
    if (m_showWait.deferUntilMainWindow([this] { show(); })) {
        TpModelessDialogManager::theOne().setLayersEditorVisible(true);
        return;
    }
    TpPaneController::show();
    // The tool bar's add-text-layer button follows the layers now shown.
    if (TpToolPaneController::exists())
        TpToolPaneController::instance()->updateAddTextLayerIcon();
    if (m_pane) {
        const qoBusyCursor busy;
        m_pane->updateAllLayout(true);
    }
    TpModelessDialogManager::theOne().setLayersEditorVisible(true);
}

void TpLayerPaneController::hide()
{
    m_showWait.cancel();
    if (TpPane* made = TpPaneMgr::instance().existingPane(TpPaneMgr::kLayerPane))
        made->hideWindow();
    TpModelessDialogManager::theOne().setLayersEditorVisible(false);
}

bool TpLayerPaneController::isVisible()
{
    if (m_showWait.pending())
        return true;
    const TpPane* made = TpPaneMgr::instance().existingPane(TpPaneMgr::kLayerPane);
    return made && made->isVisible();
}

void TpLayerPaneController::onClose()
{
    qoPlaybackManager::instance()->addAction(new TpDisplayEditorsAction(kDisplayEditor), true);
}

void TpLayerPaneController::storeFrameInfo()
{
    TpPane* made = TpPaneMgr::instance().existingPane(TpPaneMgr::kLayerPane);
    if (!made || !made->isRealized() || made->isPositioningPane())
        return;
    // The stored place is the pane's top-left corner (y grows upward), so a
    // pane of another height comes back with its top where the user put it.
    const qoUI::Rectangle frame = made->getFrame();
    TpModelessDialogManager& stored = TpModelessDialogManager::theOne();
    stored.setLayersEditorPosition(int(frame.x()), int(frame.y() + frame.height()));
    stored.setLayersEditorDockPositon(made->getDockPos(made->getDefaultDockTarget()));
}

void TpLayerPaneController::OnToUpdateUI(qoPersistentData::PrefResetType type)
{
    if (unsigned(type) & kLayoutResets)
        positionPane();
}

void TpLayerPaneController::positionPane()
{
    // A hidden pane never made is not made here: its rows are built when it
    // first shows, and a pane made without them would answer for the
    // selection in place of the current layer.
    const bool shown = TpModelessDialogManager::theOne().getLayersEditorVisible();
    TpPane* made = shown ? pane() : TpPaneMgr::instance().existingPane(TpPaneMgr::kLayerPane);
    TpPaneController::positionPane(this, made, shown);
}
