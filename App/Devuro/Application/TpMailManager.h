#pragma once

#include "DocumentsPort.h"
#include "qoIString.h"

// Sends the current devuro as a file attachment through the user's mail
// program.  The copy goes to a private temporary folder (mode 0700) in the
// user's caches folder, made on the first send and reused for the run, removed
// at shutdown; folders that crashed runs left are removed when the manager
// starts.  Main thread only.
class TpMailManager
{
public:
    // Makes the platform's manager once; returns it.
    static TpMailManager* makeMeTheOne();
    static TpMailManager* _theOne;

    virtual ~TpMailManager();

    // There is a current devuro and the main window controller.
    virtual bool canSendCurrentDevuro();
    // Whether the mail was handed to the mail program.
    virtual bool sendCurrentDevuro();
    virtual bool sendFile(const qoString::IString& path) = 0;

    // A copy of the document in the temporary folder, named after the
    // document (an untitled one "Devuro", or "Tirlo" when made from a screen
    // capture, localised) with the extension; its path in `path`.
    bool saveToTemporaryFile(DocumentsPort::Document* document, const qoString::IString& extension,
                             qoString::IString& path);
    // "Unable to send the current devuro.", with the detail above the hint to
    // the online help.
    static void showSendFailureAlert(const qoString::IString& detail);
    // True when the temporary folder exists or could be made.
    bool createTemporaryDirectory();
    // Deletes the temporary folder with its files and forgets it.
    void removeTemporaryFiles();
    const qoString::IString& temporaryDirectory() const { return m_temporaryDirectory; }

protected:
    TpMailManager();

private:
    qoString::IString m_temporaryDirectory;
};
