#pragma once

#include <string>

#include <QByteArray>
#include <QDateTime>

#include "TpDevuroTirloImage.h"

// A capture taken off the capture pasteboard: a private folder in which the
// capture program leaves the file "image" (any format Qt reads) and the file
// "text" with the capture time in ISO 8601.  Taking it first renames the
// image to a private name, so that two notifications cannot both take it;
// the image read, "text" then holds only the acknowledgement "OK".  An image
// that is not a readable picture, or larger than the file cap, is put back
// and nothing is taken.  Its picture is decoded only when its header gives a
// size within the canvas limits.  Main thread.
class TpMacDevuroTirloImage : public TpDevuroTirloImage
{
public:
    static constexpr qint64 kMaxFileBytes = qint64(256) << 20;

    explicit TpMacDevuroTirloImage(const std::string& pasteboardFolder, qint64 maxFileBytes = kMaxFileBytes);

    bool copyToClipboard() override;
    qo::Reference<ilVQMemoryImg> copyToMemoryImage() override;
    bool isValid() override { return !m_image.isEmpty(); }

    // When the capture was taken; invalid without a time or with one that
    // does not parse.
    const QDateTime& captureDate() const { return m_date; }

private:
    void take(const std::string& folder, qint64 maxFileBytes);

    QByteArray m_image; // the image file's bytes; empty: none taken
    QDateTime m_date;
};
