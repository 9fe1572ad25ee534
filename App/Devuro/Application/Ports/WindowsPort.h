#pragma once

#include <memory>

#include "TpServiceRegistry.h"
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
};
