#pragma once

#include <functional>

#include <QString>
#include <QStringList>

#include "TpBrushPersistenceHandler.h"

// The brush-set file panels over Qt's file dialog: a save panel for
// "ikbrushes" files and an open panel for brush-set files, each opening in
// the folder last used.  Tests put a scripted panel in their place.
class TpCocoaBrushPersistenceHandler : public TpBrushPersistenceHandler
{
public:
    // What a panel is asked: save or open, its start folder, the proposed
    // file name (save) and its name filters.
    struct Request
    {
        bool save = false;
        QString folder, name;
        QStringList filters;
    };
    // Runs a panel; true with the chosen file, false when cancelled.
    using Panel = std::function<bool(const Request& request, QString& chosen)>;
    // Null puts the Qt file dialog back.
    static void setPanel(Panel panel);

    bool promptForImportFile(qoString::IString& path) override;
    bool promptForExportFile(qoString::IString& path, const qoString::IString& name) override;

private:
    bool run(const Request& request, qoString::IString& path);
};
