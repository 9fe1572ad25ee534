/*
 * Binds the layer pane held by the pane manager to one controller object and keeps the stored
 * visibility and position up to date. Showing and storing the frame go through pane(), which
 * attaches the controller, while hiding and visibility checks use existingPane().
 */
#include "TpLayerPaneWindow.h"

#include "TpBrushActions.h"
#include "TpLayerPane.h"
#include "TpModelessDialogManager.h"
#include "TpPaneMgr.h"
#include "qoPlaybackManager.h"

TpLayerPaneWindow* TpLayerPaneWindow::instance()
{
    // Nothing here deletes the object, so the pointer handed to the pane stays valid.
    static TpLayerPaneWindow* sInstance = new TpLayerPaneWindow();
    return sInstance;
}

TpPane* TpLayerPaneWindow::pane()
{
    TpPane* made = TpPaneMgr::instance().layerPane();
    // A controller that is already set is kept, which makes repeated calls harmless.
    if (made && !made->controller())
        made->setController(this);
    return made;
}

TpLayerPane* TpLayerPaneWindow::layerPane() { return dynamic_cast<TpLayerPane*>(pane()); }

void TpLayerPaneWindow::show()
{
    TpPaneController::show();
    TpModelessDialogManager::theOne().setLayersEditorVisible(true);
    if (TpLayerPane* shown = layerPane())
        shown->updateAllLayout(true);
}

void TpLayerPaneWindow::hide()
{
    // A pane never shown is not made to be hidden.
    if (TpPane* made = TpPaneMgr::instance().existingPane(TpPaneMgr::kLayerPane))
        made->hideWindow();
    TpModelessDialogManager::theOne().setLayersEditorVisible(false);
}

bool TpLayerPaneWindow::isVisible()
{
    const TpPane* made = TpPaneMgr::instance().existingPane(TpPaneMgr::kLayerPane);
    return made && made->isVisible();
}

void TpLayerPaneWindow::onClose()
{
    qoPlaybackManager::instance()->addAction(new TpDisplayEditorsAction(kDisplayEditor), true);
}

void TpLayerPaneWindow::storeFrameInfo()
{
    TpLayerPane* shown = layerPane();
    // A pane not yet realized, or still being positioned, must not overwrite the stored position.
    if (!shown || !shown->isRealized() || shown->isPositioningPane())
        return;
    const qoUI::Rectangle frame = shown->getFrame();
    TpModelessDialogManager& stored = TpModelessDialogManager::theOne();
    stored.setLayersEditorPosition(int(frame.x()), int(frame.y()));
    stored.setLayersEditorDockPositon(shown->getDockPos(shown->getDefaultDockTarget()));
}
