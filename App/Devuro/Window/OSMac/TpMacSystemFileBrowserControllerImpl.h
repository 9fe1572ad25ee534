#pragma once

#include <functional>

#include <QString>
#include <QStringList>

#include "TpSystemFileBrowserControllerImpl.h"

class QFileDialog;

// The system's file panels on this platform: non-native file dialogs, so
// that what they offer can be read and driven.  Main thread only.
class TpMacSystemFileBrowserControllerImpl : public TpSystemFileBrowserControllerImpl
{
public:
    // Makes these the system's panels of every file prompt.
    static void install();

    // Runs a prepared panel; true when the user confirmed.  Tests script
    // panels through it; by default the panel runs modal.
    using PanelRunner = std::function<bool(QFileDialog&)>;
    static void setPanelRunner(PanelRunner runner);
    static bool runPanel(QFileDialog& panel);

    int showOpen(bool hasFrames) override;
    int showOpen(const qoString::IString& extensions) override;
    int showSave(bool saveAsCopy, WindowsPort::SaveOptions* saveOptions, bool hasFrames, bool forExport,
                 const qoExportOptions* options) override;

    // The types every opening path reads, in order, with flipbook packages
    // when hasFrames.
    static QStringList openTypes(bool hasFrames);
    // The file a panel's chosen path names, as the file system's bytes
    // (qoPathText.h).  Qt lists a name in no valid encoding with U+FFFD in
    // place of its bytes, a path that names no file: the file is then the one
    // entry of its folder, not a folder, that Qt shows under that name.  The
    // chosen path as it is when it names a file, or when no entry or more than
    // one shows as it.
    static qoString::IString chosenFile(const QString& chosen);
    // A file of those types chosen in a panel that may make new folders when
    // forSave; empty when cancelled.  The panels of the recordings and brush
    // sets use it too.
    static QString promptForFile(bool forSave, const QStringList& types, const QString& folder = QString());

private:
    // An open panel over the types, started in the default folder; 0 with
    // the chosen path, or 1.
    int runOpenPanel(const QStringList& types);
};
