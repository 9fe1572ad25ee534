#pragma once

#include <QString>

// Reads the application's style sheet, "StyleSheet.qss" in the resource
// folder, and applies it to the whole application.
class TpQssLoader
{
public:
    static TpQssLoader* instance();

    // Applies the file's text; an unreadable file gives an empty style sheet,
    // which removes the one set before.
    void loadStyleSheet();
    QString styleSheetFilePath() const;
    // The file's bytes as Latin-1 up to its first zero byte; empty when it
    // cannot be read.
    QString loadFromQssFile(const QString& path) const;

private:
    TpQssLoader() = default;
};
