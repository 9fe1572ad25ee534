#pragma once

#include <memory>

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

    // The flipbook export dialog (TpFlipBookExportController): shown with
    // the options for the window controller; true on OK, with the options the
    // user chose.  Absent: false, the options unchanged.
    virtual bool showFlipBookExportDialog(qoExportOptions& options);
    // TpActionsController::showDialog: the playback settings edited in place.
    virtual void showActionsDialog(int& loopCount, float& speed);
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
};
