/*
 * Turns the addresses of a drop into paths, in their order, skipping those that give no usable
 * path.
 */
#include "TpDroppedFiles.h"

#include <QByteArray>

#include "qoPathText.h"

namespace TpDroppedFiles {

std::vector<qoString::IString> localFiles(const QList<QUrl>& urls)
{
    std::vector<qoString::IString> files;
    for (const QUrl& url : urls) {
        if (!url.isLocalFile())
            continue;
        // The encoded form is pure ASCII, so toLatin1 loses nothing, and %C3 becomes the single
        // byte 0xC3.
        QByteArray path = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
        // A host is kept as QUrl::toLocalFile keeps it, as a network share's.
        if (!url.host().isEmpty())
            path.prepend(QByteArray("//") + url.host(QUrl::FullyEncoded).toLatin1() +
                         (path.startsWith('/') || path.isEmpty() ? "" : "/"));
        // fromUTF8 gets a bare pointer and would end at a zero byte.
        if (path.isEmpty() || path.contains('\0'))
            continue;
        files.push_back(qoOS::fromUTF8(path.constData()));
    }
    return files;
}

} // namespace TpDroppedFiles
