#pragma once

#include <memory>

#include "TpSystemFileBrowserControllerImpl.h"
#include "WindowsPort.h"
#include "qoExportOptions.h"
#include "qoIString.h"

class qoImageFileIO;

// The file prompts of the document workflow: which file to open, and where
// and in which format to save or export the current document.  The system's
// panels are made on first use; without them every prompt answers as
// cancelled.  Main thread only.
class TpFileBrowserController
{
public:
    // Makes the save-option dialogs' controller for the main window.
    TpFileBrowserController();
    ~TpFileBrowserController();
    TpFileBrowserController(const TpFileBrowserController&) = delete;
    TpFileBrowserController& operator=(const TpFileBrowserController&) = delete;

    void setDefaultDirectory(const qoString::IString& folder) { m_defaultFolder = folder; }
    void setDefaultName(const qoString::IString& name) { m_defaultName = name; }
    // The document is a flipbook.
    void setHasFrames(bool hasFrames) { m_hasFrames = hasFrames; }

    // Each true when the user confirmed a file.
    bool showOpen();
    bool showSave(bool saveAsCopy);
    bool showExport(const qoExportOptions& options);

    qoString::IString getFilePath() const;
    // The writer the chosen format needs (the PSD writer for PSD data inside
    // TIFF); null when the file's extension decides.
    qoImageFileIO* getPreferredFileIO() const;

private:
    // Null while the platform has no panels.
    TpFileBrowserControllerImpl* implementation();

    // Only the system's panels exist; null until first use.
    std::unique_ptr<TpFileBrowserControllerImpl> m_implementation;
    qoString::IString m_defaultFolder;
    qoString::IString m_defaultName;
    std::unique_ptr<WindowsPort::SaveOptions> m_saveOptionController;
    bool m_hasFrames = false;
    qoExportOptions m_exportOptions;
};
