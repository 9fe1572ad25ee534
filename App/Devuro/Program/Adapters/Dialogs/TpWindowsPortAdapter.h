#pragma once

#include "WindowsPort.h"

class TpServiceRegistry;

// The shell's windows port over the Qt windows and the dialogs: for now the
// application-wide Qt services (the style sheet and the pop-up closing), the
// window manager's modal dialog and shutdown, the heads-up text, and the
// dialogs built so far, and the panels' stored layout.
class TpWindowsPortAdapter : public WindowsPort
{
public:
    bool hasModalDialog() override;
    bool handleInPlaceEditForEscape() override;
    void closeAllWindows() override;
    void showHUDText(const qoString::IString& text) override;
    void hideHUDText() override;
    void closeActivePopupWidget() override;
    void loadStyleSheet() override;
    void showPenPressureDialog() override;
    void showAboutBox() override;
    void showActionsDialog(int& loopCount, float& speed) override;
    std::unique_ptr<SaveOptions> createSaveOptionController() override;
    std::unique_ptr<SendMailOptions> createSendMailOptionsController() override;
    bool showFlipBookExportDialog(qoExportOptions& options) override;
    // The dialog offers its own last choices, not the values given.
    bool showAnimationPresetsDialog(int& width, int& height, int& fps, int& frameCount) override;
    bool showImageColorDialog(int kind, float values[3], bool& flag) override;
    bool showImageSizeDialog(float& width, float& height, float& resolution, int& resolutionUnit) override;
    // The dialog shows a resolution in the document's own unit.
    int imageSizeDialogUnit(int resolutionUnit) override;
    bool showCanvasSizeDialog(float& width, float& height, float resolution, int resolutionUnit, int& anchorX,
                              int& anchorY) override;
    // The files chosen and the frame size their first image asks for; the
    // new flipbook's rate and frame count stay as given.
    bool showImportImagesDialog(ImportImages& import) override;
    bool canAddImagesAsFrames() override;
    // Under IKZ_TEST_NOT_FIRST_RUN the run counts as a later one: program
    // tests start with fresh folders, and the alert would stand in their way.
    void setAnalyticsAlertNeeded(bool needed) override;
    bool isAnalyticsAlertEnabled() override;
    void setAnalyticsAlertEnabled(bool enabled) override;
    void showAnalyticsAlert() override;
    void showAutoUpdateProgressDialog(AutoUpdateClient& client) override;
    void showAutoUpdateDownloadNotifyDialog(AutoUpdateClient& client, const qoString::IString& message,
                                            const qoString::IString& releaseNote) override;
    void showAutoUpdateDownloadProgressDialog(AutoUpdateClient& client) override;
    void closeAutoUpdateDownloadProgressDialog() override;
    void showAutoUpdateInstallNotifyDialog(AutoUpdateClient& client, const qoString::IString& message,
                                           const qoString::IString& releaseNote) override;

    void restoreStatesAtStartup() override;
    void setBrushPaletteVisible(bool visible) override;
    void setBrushEditorVisible(bool visible) override;
    void setColorEditorVisible(bool visible) override;
    void setLayersEditorVisible(bool visible) override;
    void setToolPaletteVisible(bool visible) override;
    void setTavixLibraryVisible(bool visible) override;
    bool getColorEditorVisible() override;
    bool getTavixLibraryVisible() override;
};

// Installs the windows port's adapter and the documents' progress dialog,
// and tells the window manager of the main window's minimising; main calls
// it with the others.
void registerDialogsAdapters(TpServiceRegistry& registry);
