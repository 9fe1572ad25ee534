/*
 * Asks the user for a brush-set file to import or export. Both prompts fill in a Request and hand
 * it to run(), which goes to the scripted panel if one is set and to Qt's file dialog otherwise.
 * Only a successful choice reaches the caller's path and the remembered folder.
 */
#include "TpCocoaBrushPersistenceHandler.h"

#include <QDir>
#include <QFileDialog>

#include "TpQt.h"

namespace {

// Shared by all handlers. Empty means the Qt dialog.
TpCocoaBrushPersistenceHandler::Panel sPanel;

bool fileDialog(const TpCocoaBrushPersistenceHandler::Request& request, QString& chosen)
{
    QFileDialog panel;
    panel.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    panel.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    panel.setNameFilters(request.filters);
    // Added by Qt when the typed name has no suffix: "inks" becomes "inks.ikbrushes".
    if (request.save)
        panel.setDefaultSuffix(QStringLiteral("ikbrushes"));
    if (!request.folder.isEmpty())
        panel.setDirectory(request.folder);
    if (!request.name.isEmpty())
        panel.selectFile(request.name);
    if (panel.exec() != QDialog::Accepted || panel.selectedFiles().isEmpty())
        return false;
    chosen = panel.selectedFiles().front();
    return true;
}

} // namespace

void TpCocoaBrushPersistenceHandler::setPanel(Panel panel)
{
    sPanel = std::move(panel);
}

bool TpCocoaBrushPersistenceHandler::run(const Request& request, qoString::IString& path)
{
    QString chosen;
    const bool ok = sPanel ? sPanel(request, chosen) : fileDialog(request, chosen);
    // Leaving here keeps both path and the remembered folder as they were.
    if (!ok || chosen.isEmpty())
        return false;
    path = TpQt::asIString(chosen);
    rememberFolderOf(path);
    return true;
}

bool TpCocoaBrushPersistenceHandler::promptForImportFile(qoString::IString& path)
{
    Request request;
    request.folder = TpQt::asQString(getLastBrushFileDirectory());
    // One filter with three patterns, so files of all three kinds are listed together.
    request.filters << QStringLiteral("*.ikbrushes *.zip *.xml");
    return run(request, path);
}

bool TpCocoaBrushPersistenceHandler::promptForExportFile(qoString::IString& path, const qoString::IString& name)
{
    Request request;
    request.save = true;
    request.folder = TpQt::asQString(getLastBrushFileDirectory());
    // An empty name proposes kDefaultSetName.
    request.name = TpQt::asQString(name.isEmpty() ? qoString::IString(kDefaultSetName) : name);
    request.filters << QStringLiteral("*.ikbrushes");
    return run(request, path);
}
