#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>

#include "ilVQMemoryImg.h"
#include "qoIString.h"
#include "qoReference.h"
#include "qoUIWindowLayoutItemRep.h"

class TpPaneGenericItemRep;
class ilImage;

// Strings and images handed between the application and Qt.  Images reach Qt
// in one pixel format, the memory image's own (RGBA bytes, premultiplied), so
// that a conversion is one block copy.  Bad input gives a null Qt object.
namespace TpQt {

// Through UTF-8; a string without a UTF-8 form gives an empty QString.
QString asQString(const qoString::IString& text);
qoString::IString asIString(const QString& text);

QImage::Format imageFormat();

// A copy of a 4-channel image, rows in the image store's order (bottom row
// first); null for a null image or another channel count.
QImage asQImage(ilImage* image);
// The image as a one-pixmap icon, turned upside down when flip is set.
QIcon asQIcon(ilImage* image, bool flip);
// The named resource image (at the resource manager's density) as a QImage.
QImage loadResourceIcon(const qoString::IString& name);

// The memory image the right way up for Qt; null for a null reference.
QPixmap asQPixmap(const qo::Reference<ilVQMemoryImg>& image);
// The rep's image of that state; null without a rep or an image.
QPixmap asQPixmap(TpPaneGenericItemRep* rep, qoUI::WindowLayoutItemRep::EState state);
// A system image (the 1x and 2x pixmaps of one picture) at that size.
QPixmap asQPixmap(const QIcon& systemImage, const QSize& size);

} // namespace TpQt
