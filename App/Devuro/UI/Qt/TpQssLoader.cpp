/*
 * Finds the style sheet in the resource bundle, decodes it and hands the text to the QApplication.
 * The path lookup and the read both answer failure with an empty string, so a missing bundle
 * passes through as an empty path.
 */
#include "TpQssLoader.h"

#include <QApplication>
#include <QFile>

#include "TpQt.h"
#include "qoFilename.h"
#include "qoMacResourceManager.h"

TpQssLoader* TpQssLoader::instance()
{
    static TpQssLoader theOne;
    return &theOne;
}

void TpQssLoader::loadStyleSheet()
{
    // Style sheets are the widgets' application's; without one there is
    // nothing to style.
    if (auto* application = qobject_cast<QApplication*>(QCoreApplication::instance()))
        application->setStyleSheet(loadFromQssFile(styleSheetFilePath()));
}

QString TpQssLoader::styleSheetFilePath() const
{
    auto* resources = dynamic_cast<qoMacResourceManager*>(qoResourceManager::makeMeTheOne());
    if (!resources)
        return QString();
    const qoOS::Filename path(resources->getBundle().path, qoString::IString(L"StyleSheet.qss"));
    return TpQt::asQString(path.path);
}

QString TpQssLoader::loadFromQssFile(const QString& path) const
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray bytes = file.readAll();
    // Without a zero byte indexOf gives -1 and everything is kept; with one at index 2, only the
    // first two bytes are decoded.
    const int end = bytes.indexOf('\0');
    return QString::fromLatin1(end < 0 ? bytes : bytes.left(end));
}
