#pragma once

#include <vector>

#include "WindowsPort.h"
#include "qoIString.h"

class qoImageFileIO;
struct qoExportOptions;

// A way of asking the user for a file to open, save or export to.  The show
// operations answer 0 when the user confirmed, with the chosen path (and, for
// a save, the writer the chosen format needs when the extension does not
// tell it), and 1 when the user cancelled.
class TpFileBrowserControllerImpl
{
public:
    virtual ~TpFileBrowserControllerImpl();

    virtual void setDefaultDirectory(const qoString::IString& folder);
    virtual void setDefaultName(const qoString::IString& name);
    // The files every opening path reads, with flipbook packages when
    // hasFrames.
    virtual int showOpen(bool hasFrames) = 0;
    // The files of a list of extensions such as ".png;.jpg;.tif".
    virtual int showOpen(const qoString::IString& extensions);
    // The save panel for a document (a flipbook with hasFrames), or the
    // export panel for the kind and frames of options.  saveOptions may be
    // null: then no format has settings.
    virtual int showSave(bool saveAsCopy, WindowsPort::SaveOptions* saveOptions, bool hasFrames, bool forExport,
                         const qoExportOptions* options) = 0;
    virtual qoString::IString getFilePath() const { return m_path; }
    // The writer the chosen format needs; null when the extension decides.
    qoImageFileIO* getPreferredFileIO() const { return m_preferredFileIO; }

    // The non-empty parts of text between ";".
    static void splitExtensions(const qoString::IString& text, std::vector<qoString::IString>& parts);

protected:
    qoString::IString m_path;
    qoString::IString m_defaultName;
    qoImageFileIO* m_preferredFileIO = nullptr; // the registry's
};
