/*
 * Supplies what the shell gets from the windows port while no adapter is installed. The show and
 * set calls do nothing, the factories return null, and the questions answer false. Arguments
 * passed by reference are left as they came, so a caller still holds its own values after a dialog
 * that was not shown.
 */
#include "WindowsPort.h"

WindowsPort::SendMailOptions::~SendMailOptions() = default;

// Null is a regular answer here, so the caller has to test the pointer before using it.
std::unique_ptr<WindowsPort::SendMailOptions> WindowsPort::createSendMailOptionsController() { return nullptr; }

WindowsPort::SaveOptions::~SaveOptions() = default;

std::unique_ptr<WindowsPort::SaveOptions> WindowsPort::createSaveOptionController() { return nullptr; }

WindowsPort::AutoUpdateClient::~AutoUpdateClient() = default;
// Returns at once without touching the client, so no check is started by this call.
void WindowsPort::showAutoUpdateProgressDialog(AutoUpdateClient&) {}
void WindowsPort::showAutoUpdateDownloadNotifyDialog(AutoUpdateClient&, const qoString::IString&,
                                                     const qoString::IString&)
{
}
void WindowsPort::showAutoUpdateDownloadProgressDialog(AutoUpdateClient&) {}
void WindowsPort::closeAutoUpdateDownloadProgressDialog() {}
void WindowsPort::showAutoUpdateInstallNotifyDialog(AutoUpdateClient&, const qoString::IString&,
                                                    const qoString::IString&)
{
}

bool WindowsPort::showFlipBookExportDialog(qoExportOptions&) { return false; }
void WindowsPort::showActionsDialog(int&, float&) {}
bool WindowsPort::showCanvasSizeDialog(float&, float&, float, int, int&, int&) { return false; }
bool WindowsPort::showImageSizeDialog(float&, float&, float&, int&) { return false; }
int WindowsPort::imageSizeDialogUnit(int resolutionUnit) { return resolutionUnit; }
bool WindowsPort::showImageColorDialog(int, float*, bool&) { return false; }
// Answers true, unlike the other dialogs: the caller goes on with the very width, height, rate and
// count it passed in.
bool WindowsPort::showAnimationPresetsDialog(int&, int&, int&, int&) { return true; }
bool WindowsPort::showImportImagesDialog(ImportImages&) { return false; }
void WindowsPort::showPenPressureDialog() {}
void WindowsPort::showAboutBox() {}
bool WindowsPort::getColorEditorVisible() { return false; }
bool WindowsPort::getTavixLibraryVisible() { return false; }
bool WindowsPort::canAddImagesAsFrames() { return false; }
bool WindowsPort::hasModalDialog() { return false; }
bool WindowsPort::handleInPlaceEditForEscape() { return false; }
void WindowsPort::closeAllWindows() {}
void WindowsPort::closeActivePopupWidget() {}
void WindowsPort::loadStyleSheet() {}
void WindowsPort::showHUDText(const qoString::IString&) {}
void WindowsPort::hideHUDText() {}
void WindowsPort::restoreStatesAtStartup() {}
void WindowsPort::setBrushPaletteVisible(bool) {}
void WindowsPort::setBrushEditorVisible(bool) {}
void WindowsPort::setColorEditorVisible(bool) {}
void WindowsPort::setLayersEditorVisible(bool) {}
void WindowsPort::setToolPaletteVisible(bool) {}
void WindowsPort::setTavixLibraryVisible(bool) {}
void WindowsPort::setAnalyticsAlertNeeded(bool) {}
// With this answer a first analytics run in TpApplication::startup() takes the branch that calls
// setAnalyticsAlertEnabled(true), which is empty here too, so no alert appears.
bool WindowsPort::isAnalyticsAlertEnabled() { return false; }
void WindowsPort::setAnalyticsAlertEnabled(bool) {}
void WindowsPort::showAnalyticsAlert() {}
