/*
 * Drives a pane's window on behalf of its controller: showing, hiding, modal runs, moving and
 * default placement. The pane is fetched through pane() at each use and may be null, in which case
 * the calls do nothing or answer a neutral value. The notification and storage hooks are empty
 * here, so a plain controller neither reacts to a close nor remembers a frame.
 */
#include "TpPaneController.h"

#include "TpPane.h"

TpPaneController::TpPaneController() = default;

TpPaneController::~TpPaneController() = default;

void TpPaneController::OnToResetData(qoPersistentData::PrefResetType)
{
}

void TpPaneController::OnToUpdateUI(qoPersistentData::PrefResetType)
{
}

void TpPaneController::show()
{
    TpPane* p = pane();
    if (!p)
        return;
    // A pane already realized is only marked for redraw, since its window exists; both ways end in
    // raising it.
    if (p->isRealized())
        p->setUpdateNeed(true, qoUI::Rectangle());
    else
        p->realizeWindow();
    p->raiseWindow();
}

void TpPaneController::hide()
{
    if (TpPane* p = pane())
        p->hideWindow();
}

int TpPaneController::showModal()
{
    TpPane* p = pane();
    if (!p)
        return 0;
    if (p->isRealized()) {
        p->setUpdateNeed(true, qoUI::Rectangle());
    } else {
        // The modal flag is set before the window is realized.
        p->setModal(true);
        p->realizeWindow();
    }
    return p->raiseModalWindow();
}

void TpPaneController::stopModal(int code)
{
    if (TpPane* p = pane())
        p->stopModalWindow(code);
}

void TpPaneController::abortModal()
{
    if (TpPane* p = pane())
        p->abortModalWindow();
}

bool TpPaneController::isVisible()
{
    TpPane* p = pane();
    return p && p->isVisible();
}

void TpPaneController::onShow()
{
}

void TpPaneController::onClose()
{
}

void TpPaneController::onAbort()
{
}

bool TpPaneController::movePane(double dx, double dy)
{
    TpPane* p = pane();
    if (!p || !p->isRealized())
        return false;
    const qoUI::Rectangle frame = p->getFrame();
    // Only the corner moves: (100, 50, 300, 200) moved by (10, -5) becomes (110, 45, 300, 200).
    // storeFrameInfo follows the change, so an override reads the new frame.
    p->setFrame(qoUI::Rectangle(frame.x() + dx, frame.y() + dy, frame.width(), frame.height()));
    storeFrameInfo();
    return true;
}

void TpPaneController::storeFrameInfo()
{
}

qoUI::Rectangle TpPaneController::paneFrame()
{
    TpPane* p = pane();
    return p ? p->getFrame() : qoUI::Rectangle();
}

void TpPaneController::refreshToolTip()
{
    TpPane* p = pane();
    if (p && p->isRealized())
        p->refreshTip();
}

void TpPaneController::positionPaneAsShown()
{
    // Visibility is read before anything hides the pane, because positionPane hides it in both
    // cases.
    if (isVisible()) {
        positionPane(this, pane(), true);
        show();
    } else {
        hide();
        positionPane(this, pane(), false);
    }
}

void TpPaneController::positionPane(TpPaneController* controller, TpPane* pane, bool show)
{
    if (!controller)
        return;
    if (!show) {
        if (!pane) {
            controller->hide();
            return;
        }
        // The flag is a plain bool, not a count, so each path that sets it clears it once, after
        // the last placement.
        pane->beginPositioning();
        controller->hide();
        pane->positionPane();
        pane->endPositioning();
        return;
    }
    if (pane)
        pane->beginPositioning();
    controller->hide();
    // Without a pane there is nothing to place and no flag to clear, but the controller's hide and
    // show still run.
    if (!pane) {
        controller->show();
        return;
    }
    // The first placement is refused while the pane is not realized; the
    // second, once show has realized it, docks it.
    pane->positionPane();
    controller->show();
    pane->positionPane();
    pane->endPositioning();
}
