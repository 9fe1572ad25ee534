#pragma once

#include <QImage>

#include "ilVQMemoryImg.h"
#include "qoReference.h"

// The conversions between the engine's flat images and the user interface's
// images, kept out of the engine targets because they need Qt.  Memory images
// are 8-bit RGBA premultiplied, rows bottom-up; Qt images run top-down.
//
// The four flags of the conversions to Qt: unless systemOrder, each pixel's
// bytes are reversed (after exchanging its second and fourth byte when
// toARGB); with flip the rows are turned over; with restore the memory image
// is put back as it was afterwards, else it stays changed.
class qoQuickTimeImageIOQt
{
public:
    // An image of the memory image's pixels at device pixel ratio 1.
    static QImage fromIlVQMemoryImg(ilVQMemoryImg* image, bool systemOrder, bool restore, bool toARGB, bool flip);
    // At a scale: the device pixel ratio, so that it shows at width / scale
    // by height / scale points.
    static QImage fromIlVQMemoryImg(ilVQMemoryImg* image, float scale, bool systemOrder, bool restore, bool toARGB,
                                    bool flip);
    // The high-resolution image at device pixel ratio 2 when one is given,
    // so that it shows at the first image's size; else the first image.
    static QImage fromIlVQMemoryImgHD(ilVQMemoryImg* image, ilVQMemoryImg* highResolution, bool systemOrder,
                                      bool restore, bool toARGB, bool flip);
    // A new memory image of a Qt image (flipped to bottom-up, premultiplied);
    // null for a null image or without memory.
    static qo::Reference<ilVQMemoryImg> toIlVQMemoryImg(const QImage& image);
    // The memory image's bytes as they are, rows in memory order.
    static QImage ilVQMemoryImgToQImage(ilVQMemoryImg* image);
};
