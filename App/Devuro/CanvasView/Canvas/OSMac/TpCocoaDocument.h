#pragma once

#include <QDateTime>
#include <QFileSystemWatcher>
#include <QString>

#include "ilVQMemoryImg.h"
#include "qoReference.h"

// A document over a save path: it writes a given image flat in the format
// its file name says, or, without one, a copy of the current devuro document
// (whose own name and state stay as they are).  Reading it shows the current
// document again.  The saved file is watched; changes made by others are
// noticed and nothing more.  Main thread only.
class TpCocoaDocument
{
public:
    TpCocoaDocument();

    // Held by reference; null: the current document is saved.
    void setImage(ilVQMemoryImg* image);
    // Whether the last save worked.
    bool didSucceed() const { return m_succeeded; }
    // Writes to path; false when it failed.
    bool writeTo(const QString& path);
    // Gives the current canvas view controller its document again.
    bool readFrom(const QString& path);
    const QDateTime& lastModified() const { return m_lastModified; }
    // Stops watching.
    void close();
    // "\n", "tag: " when there is a tag, then "/component" for each part of
    // the path.
    static QString describe(const QString& path, const QString& tag);
    // Writes that to standard output.
    static void printURL(const QString& path, const QString& tag);

private:
    void updateLastModifiedDate(const QString& path);
    void watch(const QString& path);

    bool m_succeeded = true;
    qo::Reference<ilVQMemoryImg> m_image;
    QDateTime m_lastModified;
    QFileSystemWatcher m_watcher;
};
