#pragma once

#include <cstdint>
#include <memory>

#include "DocumentsPort.h"
#include "WindowsPort.h"
#include "qoIString.h"
#include "qoMap.h"

class TpDevuroWindowController;

// The send-by-mail options, free of the platform: the image format the
// current devuro is attached in ("jpg", "png" or "tif"), and how large each
// would be, measured on files that the mail manager writes to its private
// folder and that the mail then attaches as they are.
class TpSendMailOptionsController : public WindowsPort::SendMailOptions
{
public:
    ~TpSendMailOptionsController() override;
    // Runs the dialog; true when the user chose to send.
    virtual bool showModalDialog() = 0;

    // The platform's controller over the current document.
    static std::unique_ptr<TpSendMailOptionsController> createInstance(TpDevuroWindowController* window);

    bool showDialog() override { return showModalDialog(); }
    qoString::IString extension() const override { return m_format; }
    // The file already written in the chosen format, else empty.
    void getTemporaryFilePath(qoString::IString& path) const override;

    // The size of the devuro in that format, written once to a temporary
    // file that is kept for the mail; 0 when it cannot be written or read.
    int64_t calculateFileSize(const qoString::IString& extension);

protected:
    // Starts on "tif", or on the extension of the document's file when it
    // was saved and is unchanged since.
    explicit TpSendMailOptionsController(TpDevuroWindowController* window);
    void setFormat(const qoString::IString& extension) { m_format = extension; }

private:
    DocumentsPort::Document* m_document; // borrowed, may be null
    qoString::IString m_format;
    qo::map<qoString::IString, qoString::IString> m_files; // by extension
};
