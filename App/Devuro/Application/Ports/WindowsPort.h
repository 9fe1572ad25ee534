#pragma once

#include <memory>
#include <vector>

#include "TpServiceRegistry.h"
#include "qoExportOptions.h"
#include "qoIString.h"

// The shell's calls into the floating windows and dialogs.
class WindowsPort : public TpPort
{
public:
    // The send-by-mail options dialog (TpSendMailOptionsController).
    class SendMailOptions
    {
    public:
        virtual ~SendMailOptions();
        // Runs the modal dialog; false when the user cancelled.
        virtual bool showDialog() = 0;
        // The extension chosen ("tif", "psd", ...).
        virtual qoString::IString extension() const = 0;
        // The temporary file the dialog already wrote for the chosen format,
        // or empty.
        virtual void getTemporaryFilePath(qoString::IString& path) const = 0;
    };

    // TpSendMailOptionsController::createInstance(windowController); null
    // when none can be made.
    virtual std::unique_ptr<SendMailOptions> createSendMailOptionsController();

    // The save-option dialogs of the save panels' formats
    // (TpSaveOptionController): the JPEG quality and the like.
    class SaveOptions
    {
    public:
        virtual ~SaveOptions();
        // The format of that type name ("JPEG", "PNG", ...) has settings.
        virtual bool hasSaveOption(const qoString::IString& typeName) const = 0;
        // Runs the format's settings dialog, which keeps what the user set.
        virtual void showDialog(const qoString::IString& typeName) = 0;
    };

    // TpSaveOptionController::create(windowController); null when none can be
    // made, and then no format has settings.
    virtual std::unique_ptr<SaveOptions> createSaveOptionController();

    // What the four update dialogs call on the update manager (TpAutoUpdate).
    class AutoUpdateClient
    {
    public:
        virtual ~AutoUpdateClient();
        virtual void startCheckUpdate() = 0;
        virtual bool finishedCheck() const = 0;
        virtual bool isCheckUpdateSuccessful() const = 0;
        // 1 cancelled, 2 timed out.
        virtual void setCheckUpdateStatus(int status) = 0;
        virtual void waitCheckUpdateFinished() = 0;
        virtual void onManualDownload() = 0;
        virtual void abandonManualCheck() = 0;
        virtual void cancelDownload() = 0;
        virtual void resetWasNotified() = 0;
        virtual bool startInstall() = 0;
    };
    // The update dialogs, modal over the main window.  Absent: nothing is
    // shown and nothing is called back.
    // TpAutoUpdateProgressController::showDialog: starts the check, polls it,
    // and returns once it ended, was cancelled or timed out.
    virtual void showAutoUpdateProgressDialog(AutoUpdateClient& client);
    // TpAutoUpdateDownloadNotifyController::showDialog: the offer to download.
    virtual void showAutoUpdateDownloadNotifyDialog(AutoUpdateClient& client, const qoString::IString& message,
                                                    const qoString::IString& releaseNote);
    // TpAutoUpdateDownloadProgressController::theOne()->showDialog, and its
    // onClose(), which ends the modal run.
    virtual void showAutoUpdateDownloadProgressDialog(AutoUpdateClient& client);
    virtual void closeAutoUpdateDownloadProgressDialog();
    // TpAutoUpdateInstallNotifyController::showDialog: the offer to install.
    virtual void showAutoUpdateInstallNotifyDialog(AutoUpdateClient& client, const qoString::IString& message,
                                                   const qoString::IString& releaseNote);

    // The flipbook export dialog (TpFlipBookExportController): shown with
    // the options for the window controller; true on OK, with the options the
    // user chose.  Absent: false, the options unchanged.
    virtual bool showFlipBookExportDialog(qoExportOptions& options);
    // TpActionsController::showDialog: the playback settings edited in place.
    virtual void showActionsDialog(int& loopCount, float& speed);

    // ---- the main window's modal dialogs, true on OK -------------------------
    // Stand-ins until the dialogs exist: the absent answers are Cancel, except
    // the flipbook settings, which keep the values given (so that a new
    // flipbook can still be made).  The dialogs' adapter replaces them.
    //
    // TpCanvasSizeController: the canvas's size in pixels and the document's
    // resolution in; the new size in pixels and the anchors (0 centre, above
    // 0 the far edge, below 0 the origin) out.
    virtual bool showCanvasSizeDialog(float& width, float& height, float resolution, int resolutionUnit,
                                      int& anchorX, int& anchorY);
    // TpImageSizeController: size, resolution and its unit (TpUnits'
    // codes), edited in place.
    virtual bool showImageSizeDialog(float& width, float& height, float& resolution, int& resolutionUnit);
    // TpImageSizeController::resolutionUnit: the unit (TpUnits' code) in
    // which the image size dialog shows a resolution of this unit.  Absent:
    // the unit itself.
    virtual int imageSizeDialogUnit(int resolutionUnit);
    // TpImageColorController of the kind (0 brightness and contrast, 1 hue,
    // saturation and lightness, 2 colour balance): its values and flag.
    virtual bool showImageColorDialog(int kind, float values[3], bool& flag);
    // The new flipbook's settings (TpAnimationPresetsController): size,
    // frame rate and frame count, edited in place.
    virtual bool showAnimationPresetsDialog(int& width, int& height, int& fps, int& frameCount);
    // TpImportImagesController: the image files chosen and, for a new
    // flipbook, its size, frame rate and frame count.
    struct ImportImages
    {
        bool newFlipbook = false;
        std::vector<qoString::IString> files;
        int width = 0, height = 0, fps = 0, frameCount = 0;
    };
    virtual bool showImportImagesDialog(ImportImages& import);
    // The pen-pressure dialog and the About box, for the window controller.
    virtual void showPenPressureDialog();
    virtual void showAboutBox();
    // The stored visibility of the colour editor and the marker-colour
    // library (TpModelessDialogManager).
    virtual bool getColorEditorVisible();
    virtual bool getTavixLibraryVisible();
    // TpImportImagesController::canAddImagesAsFrames(): the document is a
    // flipbook.
    virtual bool canAddImagesAsFrames();

    // ---- the Qt window manager (TpQWindowMgr) and application (TpQApplication)
    // A modal dialog of the Qt windows is up.
    virtual bool hasModalDialog();
    // Escape while the preferences dialog edits a hotkey: the edit is
    // cancelled and the answer true; otherwise false.
    virtual bool handleInPlaceEditForEscape();
    // Closes every panel window.
    virtual void closeAllWindows();
    // Closes the active pop-up widget, when there is one.
    virtual void closeActivePopupWidget();
    // Reads the style sheet "StyleSheet.qss" and sets it on the application.
    virtual void loadStyleSheet();
    // The heads-up text over the canvas (TpQHUDText): shows the text, or
    // hides it.  Absent: nothing is shown.
    virtual void showHUDText(const qoString::IString& text);
    virtual void hideHUDText();

    // ---- the panels' stored states (TpModelessDialogManager) -----------------
    // Reopens the panels that were open at the last exit.
    virtual void restoreStatesAtStartup();
    virtual void setBrushPaletteVisible(bool visible);
    virtual void setBrushEditorVisible(bool visible);
    virtual void setColorEditorVisible(bool visible);
    virtual void setLayersEditorVisible(bool visible);
    virtual void setToolPaletteVisible(bool visible);
    virtual void setTavixLibraryVisible(bool visible);

    // ---- the analytics opt-in alert (TpAnalyticsAlertController) -------------
    virtual void setAnalyticsAlertNeeded(bool needed);  // setNeedPopup
    virtual bool isAnalyticsAlertEnabled();             // enablePopup()
    virtual void setAnalyticsAlertEnabled(bool enabled); // setEnablePopup
    // showDialog(windowController): over the main window.
    virtual void showAnalyticsAlert();
};
