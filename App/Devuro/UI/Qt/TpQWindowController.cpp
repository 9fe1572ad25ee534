/*
 * Supplies a panel controller's default behaviour. Each call that needs the panel asks the virtual
 * window() again and copes with null, so no window pointer is kept here. The other hooks do
 * nothing until a subclass overrides them.
 */
#include "TpQWindowController.h"

#include <QGuiApplication>
#include <QScreen>

#include "TpQWindow.h"

TpQWindowController::~TpQWindowController() = default;

void TpQWindowController::OnToResetData(qoPersistentData::PrefResetType)
{
}

void TpQWindowController::OnToUpdateUI(qoPersistentData::PrefResetType)
{
}

void TpQWindowController::show()
{
    if (TpQWindow* w = window())
        w->show();
}

void TpQWindowController::hide()
{
    if (TpQWindow* w = window())
        w->QWidget::hide();
}

int TpQWindowController::showModal()
{
    return 0;
}

void TpQWindowController::stopModal(int)
{
}

void TpQWindowController::abortModal()
{
}

bool TpQWindowController::isVisible()
{
    TpQWindow* w = window();
    return w && w->isVisible();
}

void TpQWindowController::updateImage()
{
}

void TpQWindowController::onShow()
{
}

void TpQWindowController::onClose()
{
}

void TpQWindowController::onAbort()
{
}

bool TpQWindowController::moveWindow(double, double)
{
    // The store runs before the window is looked up, so an override of storeFrameInfo must cope
    // with a null window().
    storeFrameInfo();
    TpQWindow* w = window();
    return w && w->realized();
}

void TpQWindowController::storeFrameInfo()
{
}

float TpQWindowController::scaleFactor()
{
    TpQWindow* w = window();
    if (w && w->realized())
        return float(w->devicePixelRatio());
    // A window not yet realized is not asked for its ratio.
    const QScreen* primary = QGuiApplication::primaryScreen();
    return primary ? float(primary->devicePixelRatio()) : 2.0f;
}
