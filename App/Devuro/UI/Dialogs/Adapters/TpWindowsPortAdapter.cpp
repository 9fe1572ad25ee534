/*
 * Forwards the shell's window requests to the Qt window manager, the application object, the
 * heads-up text and the dialog controllers, keeping no state of its own. The registration function
 * at the end connects it: it installs the port in the registry, the progress dialog in its link,
 * and a handler that passes on the main window's minimizing.
 */
#include "TpWindowsPortAdapter.h"

#include <memory>

#include "TpAboutBoxController.h"
#include "TpActionsController.h"
#include "TpMacPenPressureController.h"
#include "TpPenPressureController.h"
#include "TpProgressDialogAdapter.h"
#include "TpQApplication.h"
#include "TpQHUDText.h"
#include "TpQWindowMgr.h"
#include "qoUICocoaFakeMainWindow.h"

bool TpWindowsPortAdapter::hasModalDialog()
{
    return TpQWindowMgr::instance()->hasModalDialog();
}

bool TpWindowsPortAdapter::handleInPlaceEditForEscape()
{
    return TpQWindowMgr::instance()->handleInPlaceEditForEscape();
}

void TpWindowsPortAdapter::closeAllWindows()
{
    TpQWindowMgr::instance()->closeAll();
}

void TpWindowsPortAdapter::showHUDText(const qoString::IString& text)
{
    // The text is set before showing, so the previous message does not flash up.
    TpQHUDText* hud = TpQHUDText::theOne();
    hud->setText(text);
    hud->show();
}

void TpWindowsPortAdapter::hideHUDText()
{
    TpQHUDText::theOne()->hide();
}

void TpWindowsPortAdapter::closeActivePopupWidget()
{
    TpQApplication::closeActivePopupWidget();
}

void TpWindowsPortAdapter::loadStyleSheet()
{
    TpQApplication::loadStyleSheet();
}

void TpWindowsPortAdapter::showPenPressureDialog()
{
    TpPenPressureController::showDialog(nullptr);
}

void TpWindowsPortAdapter::showAboutBox()
{
    TpAboutBoxController::showDialog(nullptr);
}

void TpWindowsPortAdapter::showActionsDialog(int& loopCount, float& speed)
{
    // The result is dropped: after Cancel both values are unchanged, so the caller cannot tell
    // Cancel from an OK without edits.
    TpActionsController::showDialog(nullptr, loopCount, speed);
}

void registerDialogsAdapters(TpServiceRegistry& registry)
{
    registry.install<WindowsPort>(std::make_unique<TpWindowsPortAdapter>());
    // Lives as long as the process: a task may run until the last moment.
    static TpProgressDialogAdapter progressDialog;
    // The link gets a bare pointer, so the adapter has to outlive its users. Being static, it is
    // also made only once when registration is repeated.
    TpProgressDialogLink::install(&progressDialog);
    qoUI::CocoaFakeMainWindow::setMinimizedHandler(
        [](bool minimized) {
            // The handler captures nothing and looks the window manager up at each call, so it can
            // stay installed without holding on to an object.
            TpQWindowMgr::instance()->onMainWindowMinimized(minimized);
            TpMacPenPressureController::onMainWindowMinimized(minimized);
        });
}
