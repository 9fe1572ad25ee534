/*
 * Copies strings and pixels between the application's types and Qt's. The ilImage and memory image
 * conversions end in copyOf, which takes only four-channel images and either keeps the row order
 * or reverses it. The pixmaps made from memory images use the reversed order, while asQImage and
 * loadResourceIcon leave the rows as stored.
 */
#include "TpQt.h"

#include <cstring>

#include "TpPaneGenericItemRep.h"
#include "ilImage.h"
#include "qoResourceManager.h"

namespace {

// The memory image's bytes in one block, rows as they are or, for Qt's
// top-down order, turned over row by row in the same pass.
QImage copyOf(ilVQMemoryImg* image, bool flip = false)
{
    if (!image || image->getNumChans() != 4 || !image->getData())
        return QImage();
    QImage out(image->getWidth(), image->getHeight(), TpQt::imageFormat());
    // Qt gives a null image for an empty size or a failed allocation; the copy below needs a real
    // buffer.
    if (out.isNull())
        return QImage();
    // Both sides must have unpadded rows of four bytes a pixel: 3 pixels take 12 bytes. Widening
    // first keeps the product from overflowing int.
    const size_t row = size_t(out.width()) * 4;
    const uint8_t* from = image->getData();
    if (!flip) {
        std::memcpy(out.bits(), from, row * size_t(out.height()));
        return out;
    }
    for (int y = 0; y < out.height(); ++y)
        std::memcpy(out.scanLine(out.height() - 1 - y), from + row * size_t(y), row);
    return out;
}

} // namespace

namespace TpQt {

QString asQString(const qoString::IString& text)
{
    bool ok = false;
    const char* bytes = text.asUTF8(&ok);
    return ok && bytes ? QString::fromUtf8(bytes) : QString();
}

qoString::IString asIString(const QString& text)
{
    return qoString::IString(text.toUtf8().constData(), qoString::UTF8);
}

QImage::Format imageFormat()
{
    return QImage::Format_RGBA8888_Premultiplied;
}

QImage asQImage(ilImage* image)
{
    if (!image || image->getNumChans() != 4)
        return QImage();
    // A memory image is in the layout already; any other is read into one.
    if (auto* memory = dynamic_cast<ilVQMemoryImg*>(image))
        return copyOf(memory);
    // The reference keeps the converted image alive until copyOf has taken its pixels, and lets it
    // go on return.
    qo::Reference<ilVQMemoryImg> copy(new ilVQMemoryImg(image));
    return copyOf(copy.get());
}

QIcon asQIcon(ilImage* image, bool flip)
{
    QImage converted = asQImage(image);
    if (converted.isNull())
        return QIcon();
    // Only the vertical direction is mirrored; left and right stay as they are.
    if (flip)
        converted = converted.mirrored(false, true);
    return QIcon(QPixmap::fromImage(converted));
}

QImage loadResourceIcon(const qoString::IString& name)
{
    qo::Reference<ilVQMemoryImg> image = qoResourceManager::makeMeTheOne()->loadImage(name, false);
    return copyOf(image.get());
}

QPixmap asQPixmap(const qo::Reference<ilVQMemoryImg>& image)
{
    QImage copy = copyOf(image.get(), true);
    return copy.isNull() ? QPixmap() : QPixmap::fromImage(std::move(copy));
}

QPixmap asQPixmap(TpPaneGenericItemRep* rep, qoUI::WindowLayoutItemRep::EState state)
{
    if (!rep)
        return QPixmap();
    return asQPixmap(rep->memImage(state));
}

QPixmap asQPixmap(const QIcon& systemImage, const QSize& size)
{
    return systemImage.pixmap(size);
}

} // namespace TpQt
