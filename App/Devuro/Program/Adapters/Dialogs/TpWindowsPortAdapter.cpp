/*
 * Answers the shell's window and dialog requests by passing each to the controller, manager or
 * application object that does the work; the adapter itself holds no state. Dialogs that edit
 * values follow one path: load the caller's values where the dialog takes them, run it, and write
 * results back only when it was accepted, so a false return leaves the caller's arguments as they
 * were. registerDialogsAdapters puts this adapter and the two dialog links in place, and must run
 * before the services are asked for.
 */
#include "TpWindowsPortAdapter.h"

#include <cstdlib>
#include <memory>

#include "TpAboutBoxController.h"
#include "TpActionsController.h"
#include "TpAnalyticsAlertController.h"
#include "TpAnimationPresetsController.h"
#include "TpAutoUpdateDownloadNotifyController.h"
#include "TpAutoUpdateDownloadProgressController.h"
#include "TpAutoUpdateInstallNotifyController.h"
#include "TpAutoUpdateProgressController.h"
#include "TpCanvasSizeController.h"
#include "TpDialogsLinkAdapter.h"
#include "TpFlipBookExportController.h"
#include "TpImageColorController.h"
#include "TpImageSizeController.h"
#include "TpImportImagesController.h"
#include "TpMacPenPressureController.h"
#include "TpPenPressureController.h"
#include "TpSaveOptionController.h"
#include "TpSendMailOptionsController.h"
#include "TpModelessDialogManager.h"
#include "TpProgressDialogAdapter.h"
#include "TpQApplication.h"
#include "TpQHUDText.h"
#include "TpQWindowMgr.h"
#include "qoUICocoaFakeMainWindow.h"

namespace {

// The port's resolution unit, pixels per inch when it is none of the three.
TpUnits::ResolutionUnit resolutionUnitOf(int code)
{
    // The cast happens only after the range check, which relies on kPixelsPerInch being the lowest
    // unit and kPixelsPerMm the highest. A unit added outside that range would be taken for pixels
    // per inch here.
    return code >= TpUnits::kPixelsPerInch && code <= TpUnits::kPixelsPerMm ? TpUnits::ResolutionUnit(code)
                                                                            : TpUnits::kPixelsPerInch;
}

} // namespace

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
    // Shared with hideHUDText, so a new text replaces the one on show instead of adding a second
    // display.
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

// Both arguments go to the controller by reference and no result comes back, so the caller can
// learn of a change only from the values themselves.
void TpWindowsPortAdapter::showActionsDialog(int& loopCount, float& speed)
{
    TpActionsController::showDialog(nullptr, loopCount, speed);
}

std::unique_ptr<WindowsPort::SaveOptions> TpWindowsPortAdapter::createSaveOptionController()
{
    return TpSaveOptionController::create(nullptr);
}

void TpWindowsPortAdapter::setAnalyticsAlertNeeded(bool needed)
{
    // Only the variable's presence counts, not its value: set to "0" it still turns a needed alert
    // into false. A false argument stays false either way.
    TpAnalyticsAlertController::instance()->setNeedPopup(needed && !std::getenv("IKZ_TEST_NOT_FIRST_RUN"));
}

bool TpWindowsPortAdapter::isAnalyticsAlertEnabled()
{
    return TpAnalyticsAlertController::instance()->enablePopup();
}

void TpWindowsPortAdapter::setAnalyticsAlertEnabled(bool enabled)
{
    TpAnalyticsAlertController::instance()->setEnablePopup(enabled);
}

void TpWindowsPortAdapter::showAnalyticsAlert()
{
    TpAnalyticsAlertController::instance()->showDialog(nullptr);
}

void TpWindowsPortAdapter::showAutoUpdateProgressDialog(AutoUpdateClient& client)
{
    TpAutoUpdateProgressController::showDialog(nullptr, &client);
}

void TpWindowsPortAdapter::showAutoUpdateDownloadNotifyDialog(AutoUpdateClient& client,
                                                              const qoString::IString& message,
                                                              const qoString::IString& releaseNote)
{
    TpAutoUpdateDownloadNotifyController::showDialog(nullptr, &client, message, releaseNote);
}

void TpWindowsPortAdapter::showAutoUpdateDownloadProgressDialog(AutoUpdateClient& client)
{
    TpAutoUpdateDownloadProgressController::theOne()->showDialog(nullptr, &client);
}

void TpWindowsPortAdapter::closeAutoUpdateDownloadProgressDialog()
{
    // Has to go through the same theOne() that opened the dialog, since no handle to it is kept
    // here.
    TpAutoUpdateDownloadProgressController::theOne()->onClose();
}

void TpWindowsPortAdapter::showAutoUpdateInstallNotifyDialog(AutoUpdateClient& client,
                                                             const qoString::IString& message,
                                                             const qoString::IString& releaseNote)
{
    TpAutoUpdateInstallNotifyController::showDialog(nullptr, &client, message, releaseNote);
}

std::unique_ptr<WindowsPort::SendMailOptions> TpWindowsPortAdapter::createSendMailOptionsController()
{
    return TpSendMailOptionsController::createInstance(nullptr);
}

bool TpWindowsPortAdapter::showFlipBookExportDialog(qoExportOptions& options)
{
    TpFlipBookExportController* dialog = TpFlipBookExportController::instance();
    // The dialog is one shared instance, so the caller's options are loaded before each showing;
    // they are overwritten only after it is accepted.
    dialog->setExportOption(options);
    if (!dialog->showDialog(nullptr))
        return false;
    options = dialog->getExportOption();
    return true;
}

bool TpWindowsPortAdapter::showImageColorDialog(int kind, float values[3], bool& flag)
{
    // An unknown kind is refused before the cast and before a controller is made, with values and
    // flag untouched.
    if (kind < TpImageColorController::kBrightnessContrast || kind > TpImageColorController::kColorBalance)
        return false;
    std::unique_ptr<TpImageColorController> controller =
        TpImageColorController::create(TpImageColorController::eColorAdjustType(kind));
    if (!controller->doModal(nullptr))
        return false;
    // Not every kind fills all the outputs, so the rest get defaults first. Brightness 10 and
    // contrast -5 come back as {10, -5, 0} with flag false; only the colour balance call is handed
    // flag.
    flag = false;
    values[2] = 0;
    switch (kind) {
    case TpImageColorController::kBrightnessContrast:
        controller->getBrightnessAndContrast(values[0], values[1]);
        break;
    case TpImageColorController::kHueSaturationLightness:
        controller->getHueSaturationLightness(values[0], values[1], values[2]);
        break;
    // The range check above has already turned away foreign kinds, so this branch serves the
    // remaining one, colour balance.
    default: controller->getColorBalanceParms(values[0], values[1], values[2], flag); break;
    }
    return true;
}

bool TpWindowsPortAdapter::showAnimationPresetsDialog(int& width, int& height, int& fps, int& frameCount)
{
    TpAnimationPresetsController* presets = TpAnimationPresetsController::create();
    if (!presets->doModal())
        return false;
    // All four are written together after acceptance, so a cancelled dialog never leaves a mix of
    // old and new settings.
    width = presets->getWidth();
    height = presets->getHeight();
    fps = presets->getFPS();
    frameCount = presets->getFrameNumber();
    return true;
}

bool TpWindowsPortAdapter::showImageSizeDialog(float& width, float& height, float& resolution, int& resolutionUnit)
{
    std::unique_ptr<TpImageSizeController> dialog = TpImageSizeController::create();
    // Adding a half before the cast rounds to the nearest pixel: 99.6 becomes 100 and 99.4 becomes
    // 99, where the cast alone would give 99 for both. This holds for sizes that are not negative.
    dialog->setCurrentSize(int(width + 0.5f), int(height + 0.5f));
    dialog->setResolution(resolution, resolutionUnitOf(resolutionUnit));
    if (!dialog->doModal(nullptr))
        return false;
    width = dialog->newWidth();
    height = dialog->newHeight();
    // The resolution means nothing without its unit, so both are taken from the dialog as a pair.
    // An unknown unit code passed in is therefore replaced too once the dialog is accepted.
    resolution = dialog->resolution();
    resolutionUnit = dialog->documentResolutionUnit();
    return true;
}

int TpWindowsPortAdapter::imageSizeDialogUnit(int resolutionUnit)
{
    // A code that resolutionUnitOf has to replace is no known unit, and goes back to the caller
    // unchanged instead of turning into pixels per inch.
    if (resolutionUnitOf(resolutionUnit) != resolutionUnit)
        return resolutionUnit;
    // The inner call's result selects and feeds the outer overload, so the answer is the unit
    // after both conversions, which need not equal the code given.
    return TpImageSizeController::resolutionUnit(TpImageSizeController::resolutionUnit(resolutionUnitOf(resolutionUnit)));
}

bool TpWindowsPortAdapter::showCanvasSizeDialog(float& width, float& height, float resolution, int resolutionUnit,
                                                int& anchorX, int& anchorY)
{
    std::unique_ptr<TpCanvasSizeController> dialog = TpCanvasSizeController::create();
    dialog->setCurrentSize(int(width + 0.5f), int(height + 0.5f));
    // Resolution and unit are only inputs here, taken by value: nothing about them returns to the
    // caller, unlike in showImageSizeDialog.
    dialog->setResolution(resolution, resolutionUnitOf(resolutionUnit));
    if (!dialog->doModal(nullptr))
        return false;
    width = dialog->newWidth();
    height = dialog->newHeight();
    // The anchors are outputs only. Their incoming values never reach the dialog, so a caller
    // cannot preset them.
    anchorX = dialog->anchorX();
    anchorY = dialog->anchorY();
    return true;
}

bool TpWindowsPortAdapter::showImportImagesDialog(ImportImages& import)
{
    // The dialog works on a copy whose file list starts empty, so files already in import are not
    // offered and are replaced on acceptance. The copy is declared before the dialog that points
    // to it, and so is destroyed after it.
    TpImportImagesController::Import chosen{import.newFlipbook, {}, import.width, import.height};
    TpImportImagesController dialog(&chosen);
    if (!dialog.show())
        return false;
    import.files = std::move(chosen.files);
    import.width = chosen.width;
    import.height = chosen.height;
    return true;
}

bool TpWindowsPortAdapter::canAddImagesAsFrames()
{
    return TpImportImagesController::canAddImagesAsFrames();
}

void TpWindowsPortAdapter::restoreStatesAtStartup()
{
    TpModelessDialogManager::theOne().restoreStatesAtStartup();
}

// This and the other panel setters and getters go to the one TpModelessDialogManager, which is
// also what restores the panels at startup.
void TpWindowsPortAdapter::setBrushPaletteVisible(bool visible)
{
    TpModelessDialogManager::theOne().setBrushPaletteVisible(visible);
}

void TpWindowsPortAdapter::setBrushEditorVisible(bool visible)
{
    TpModelessDialogManager::theOne().setBrushEditorVisible(visible);
}

void TpWindowsPortAdapter::setColorEditorVisible(bool visible)
{
    TpModelessDialogManager::theOne().setColorEditorVisible(visible);
}

void TpWindowsPortAdapter::setLayersEditorVisible(bool visible)
{
    TpModelessDialogManager::theOne().setLayersEditorVisible(visible);
}

void TpWindowsPortAdapter::setToolPaletteVisible(bool visible)
{
    TpModelessDialogManager::theOne().setToolPaletteVisible(visible);
}

void TpWindowsPortAdapter::setTavixLibraryVisible(bool visible)
{
    TpModelessDialogManager::theOne().setTavixLibraryVisible(visible);
}

bool TpWindowsPortAdapter::getColorEditorVisible()
{
    return TpModelessDialogManager::theOne().getColorEditorVisible();
}

bool TpWindowsPortAdapter::getTavixLibraryVisible()
{
    return TpModelessDialogManager::theOne().getTavixLibraryVisible();
}

void registerDialogsAdapters(TpServiceRegistry& registry)
{
    // Ownership of this adapter moves to the registry, while the two links below are given bare
    // addresses and need objects that stay alive on their own.
    registry.install<WindowsPort>(std::make_unique<TpWindowsPortAdapter>());
    // Lives as long as the process: a task may run until the last moment.
    static TpProgressDialogAdapter progressDialog;
    TpProgressDialogLink::install(&progressDialog);
    // Static for the same reason as the progress link: install receives only a pointer. It is
    // built once, so a repeated call would install the same object again.
    static TpDialogsLinkAdapter layerDialogs;
    TpDialogsLink::install(&layerDialogs);
    // The handler captures nothing and looks up the window manager at each call, so it holds no
    // pointer that could go stale. It runs with true or false, and the window manager hears of the
    // change before the pen pressure controller.
    qoUI::CocoaFakeMainWindow::setMinimizedHandler(
        [](bool minimized) {
            TpQWindowMgr::instance()->onMainWindowMinimized(minimized);
            TpMacPenPressureController::onMainWindowMinimized(minimized);
        });
}
