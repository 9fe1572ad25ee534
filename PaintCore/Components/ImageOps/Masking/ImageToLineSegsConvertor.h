#pragma once

#include <cstdint>

#include "LineSegments.h"
#include "ilTile.h"
#include "qoReference.h"

class ilSmartImage;
class SmartImgPage;

namespace Masking {

// Lists the border pixels of an 8-bit mask (the first byte of 4-byte pixels):
// every selected pixel of the area 0 .. width - 1, 0 .. height - 1 with a side
// facing an unselected pixel, or the edge of the area.  Walks the box page by
// page; a solid page is decided at once and only its rim is looked at.
class ImageToLineSegsConvertor
{
public:
    ImageToLineSegsConvertor(qo::Reference<ilSmartImage> image, const ilTile& box);
    virtual ~ImageToLineSegsConvertor();

    // Selected means above 128; the list is sorted by y, then x, when asked.
    qo::vector<LineSegList> doConvert(int width, int height, bool sort);
    // Selected means above threshold.  One list, or none when no pixel is a
    // border pixel.
    qo::vector<LineSegList> doConvert(int width, int height, unsigned char threshold);

    void convertSolidPage(SmartImgPage* page, int x0, int y0, int width, int height, LineSegList& list,
                          unsigned char threshold);
    void convertPixelPage(SmartImgPage* page, int x0, int y0, int width, int height, LineSegList& list,
                          unsigned char threshold);

private:
    // A pixel outside the box counts as unselected without being read.
    bool inside(int x, int y, unsigned char threshold);
    // Whether the page at the origin lies in the box and is solid above the
    // threshold, so that the rim facing it has no sides.
    bool solidInside(int x0, int y0, unsigned char threshold);

    qo::Reference<ilSmartImage> m_image;
    int32_t m_originX = 0, m_originY = 0;
    int32_t m_endX = 0, m_endY = 0;
};

} // namespace Masking
