#include "TpQt.h"

#include <cstring>

#include "TpPaneGenericItemRep.h"
#include "ilImage.h"
#include "qoResourceManager.h"

namespace {

// The memory image's bytes in one block, rows as they are.
QImage copyOf(ilVQMemoryImg* image)
{
    if (!image || image->getNumChans() != 4 || !image->getData())
        return QImage();
    QImage out(image->getWidth(), image->getHeight(), TpQt::imageFormat());
    if (out.isNull())
        return QImage();
    std::memcpy(out.bits(), image->getData(), size_t(out.width()) * size_t(out.height()) * 4);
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
    qo::Reference<ilVQMemoryImg> copy(new ilVQMemoryImg(image));
    return copyOf(copy.get());
}

QIcon asQIcon(ilImage* image, bool flip)
{
    QImage converted = asQImage(image);
    if (converted.isNull())
        return QIcon();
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
    const QImage copy = copyOf(image.get());
    return copy.isNull() ? QPixmap() : QPixmap::fromImage(copy.mirrored(false, true));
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
