/*
 * Puts a canvas image on the Qt clipboard as PNG bytes and turns clipboard data back into an
 * engine image. Both directions apply TpCanvasLimits: copying before the flat buffer is allocated,
 * reading on the size the header gives, before pixels are decoded. hasImage and getImage share one
 * test of the format name, so hasImage can say true for data that getImage then turns down.
 */
#include "TpMacClipboard.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImageReader>
#include <QMimeData>

#include "TpCanvasLimits.h"
#include "TpOutsideXMLFile.h"
#include "ilSmartImage.h"
#include "qoLog.h"
#include "qoQuickTimeImageIOQt.h"

namespace {

const QString kPNG = QStringLiteral("image/png");

bool isReadableImageKind(const QString& format)
{
    return format.startsWith(QLatin1String("image/")) &&
           QImageReader::supportedMimeTypes().contains(format.toLatin1());
}

} // namespace

bool TpMacClipboard::copyImgToClipboard(ilSmartImage& image, const ilSize& size)
{
    if (!TpCanvasLimits::fits(size.x, size.y))
        return false;
    qo::Reference<ilVQMemoryImg> flat(new ilVQMemoryImg(ilSize(size.x, size.y, 1, 4), ilUChar, ilInterleaved));
    if (!flat->getData())
        return false;
    flat->copyTile3D(0, 0, 0, size.x, size.y, 1, &image, 0, 0, 0, nullptr, 1);
    // Rows are turned over once: the engine's run bottom-up.
    const QImage picture = qoQuickTimeImageIOQt::fromIlVQMemoryImg(flat.get(), true, false, false, true);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (picture.isNull() || !buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "PNG"))
        return false;
    // The clipboard takes ownership of the QMimeData. All failures return before this point, so a
    // failed copy leaves the old clipboard contents in place.
    QMimeData* data = new QMimeData();
    data->setData(kPNG, bytes);
    QGuiApplication::clipboard()->setMimeData(data);
    return true;
}

qo::Reference<ilVQMemoryImg> TpMacClipboard::getImage()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return nullptr;
    for (const QString& format : data->formats()) {
        if (!isReadableImageKind(format))
            continue;
        QByteArray bytes = data->data(format);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        // The bytes decide the decoder, so data offered under the wrong image type can still be
        // read.
        reader.setDecideFormatFromContent(true);
        const QSize size = reader.size();
        if (!size.isValid() || !TpCanvasLimits::fits(size.width(), size.height())) {
            qoLog::log(TpOutsideXMLFile::kLogCategory, "The clipboard's %s is refused: its size is %dx%d",
                       format.toUtf8().constData(), size.width(), size.height());
            continue;
        }
        const QImage picture = reader.read();
        // The limits were checked on the header's size, so a picture that decodes to another size
        // is passed over and the next format tried.
        if (picture.isNull() || picture.size() != size)
            continue;
        if (qo::Reference<ilVQMemoryImg> image = qoQuickTimeImageIOQt::toIlVQMemoryImg(picture))
            return image;
    }
    return nullptr;
}

bool TpMacClipboard::hasImage()
{
    // Looks at format names only and decodes nothing.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return false;
    for (const QString& format : data->formats())
        if (isReadableImageKind(format))
            return true;
    return false;
}
