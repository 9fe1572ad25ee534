/*
 * Saves either a given image or a copy of the current document to a path, then records the file's
 * date and watches it. writeTo and readFrom share the same ending, updateLastModifiedDate followed
 * by watch, and watch drops the earlier path through close. The result of the last operation stays
 * in m_succeeded.
 */
#include "TpCocoaDocument.h"

#include <cstdio>

#include <QFileInfo>

#include "TpDevuroDocument.h"
#include "TpDocumentManager.h"
#include "TpRazereVivaController.h"
#include "qoFileIOContext.h"
#include "qoImageFileManager.h"
#include "qoIString.h"

namespace {

qoString::IString text(const QString& s)
{
    return qoString::IString(s.toUtf8().constData(), qoString::UTF8);
}

} // namespace

TpCocoaDocument::TpCocoaDocument() = default;

void TpCocoaDocument::setImage(ilVQMemoryImg* image)
{
    m_image = image;
}

bool TpCocoaDocument::writeTo(const QString& path)
{
    // Cleared first, so an empty path, or neither an image nor a current document, counts as a
    // failure.
    m_succeeded = false;
    if (path.isEmpty())
        return false;
    if (m_image) {
        qoImageFileManager* files = qoImageFileManager::makeMeTheOne();
        qoFileIOContext context;
        context.m_filename = text(path);
        context.m_image = m_image.get();
        context.m_fileType = files->guessImageFileType(qoOS::Filename(text(path)));
        m_succeeded = files->saveFlattenedImageToFile(context);
    } else if (TpDevuroDocument* document = TpDocumentManager::theOne()->currentDevuroDocument()) {
        m_succeeded = document->saveCopyTo(text(path), true);
    }
    // A failed save leaves the earlier date and watch as they were.
    if (m_succeeded) {
        updateLastModifiedDate(path);
        watch(path);
    }
    return m_succeeded;
}

bool TpCocoaDocument::readFrom(const QString& path)
{
    // The file's content is not loaded here; the path serves for the date and the watch.
    if (TpRazereVivaController* controller = TpRazereVivaController::currentRazereVivaController())
        controller->setDocument(controller->document(), true, true, false, false);
    m_succeeded = true;
    updateLastModifiedDate(path);
    watch(path);
    return true;
}

void TpCocoaDocument::close()
{
    // Qt prints a warning when removePaths gets an empty list.
    const QStringList files = m_watcher.files();
    if (!files.isEmpty())
        m_watcher.removePaths(files);
}

QString TpCocoaDocument::describe(const QString& path, const QString& tag)
{
    QString out = "\n";
    if (!tag.isEmpty())
        out += tag + ": ";
    // Empty parts are skipped, so "/a//b" with the tag "Save" gives "\nSave: /a/b".
    for (const QString& part : path.split('/', Qt::SkipEmptyParts))
        out += "/" + part;
    return out;
}

void TpCocoaDocument::printURL(const QString& path, const QString& tag)
{
    std::fputs(describe(path, tag).toUtf8().constData(), stdout);
}

void TpCocoaDocument::updateLastModifiedDate(const QString& path)
{
    m_lastModified = QFileInfo(path).lastModified();
}

void TpCocoaDocument::watch(const QString& path)
{
    // Dropping the old path first keeps the watcher to one file at most.
    close();
    if (QFileInfo::exists(path))
        m_watcher.addPath(path);
}
