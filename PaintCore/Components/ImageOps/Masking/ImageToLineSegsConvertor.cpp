/*
 * Scans a paged mask for selected pixels with an unselected neighbour and records which sides face
 * one. The sorting doConvert calls the threshold one, which holds a SmartImageLock while it visits
 * the pages row by row. Solid pages go to convertSolidPage, where only the rim can matter, the
 * others to convertPixelPage, which locks the page's bytes and tests its pixels. Both append to
 * the same list and ask inside about neighbours on other pages. Selected is strictly above the
 * threshold throughout.
 */
#include "ImageToLineSegsConvertor.h"

#include <algorithm>

#include "PageData.h"
#include "SmartImageLock.h"
#include "SmartImgPage.h"
#include "ilLockedTile.h"
#include "ilPage.h"
#include "ilSmartImage.h"

namespace Masking {

namespace {

constexpr int kPage = 128;
constexpr int kReadLock = 0x100;

// The solid value of a page as a mask byte, or -1 when the page holds pixels.
int solidValue(SmartImgPage* page)
{
    // A page without data also gives -1 and so takes the pixel path.
    const PageData* data = page->data();
    if (!data || data->m_state != PageData::Solid)
        return -1;
    return int(data->solidPixel() & 0xffu);
}

} // namespace

// The ends are exclusive: x 130 with nx 100 gives 230. FindOrigin supplies the corner from which
// the walk steps in whole pages.
ImageToLineSegsConvertor::ImageToLineSegsConvertor(qo::Reference<ilSmartImage> image, const ilTile& box)
    : m_image(std::move(image)), m_endX(box.x + box.nx), m_endY(box.y + box.ny)
{
    SmartImgPage::FindOrigin(box.x, box.y, m_originX, m_originY);
}

ImageToLineSegsConvertor::~ImageToLineSegsConvertor() = default;

qo::vector<LineSegList> ImageToLineSegsConvertor::doConvert(int width, int height, bool sort)
{
    // The cast picks the overload: a plain int 128 would convert to bool and unsigned char equally
    // well and not compile.
    qo::vector<LineSegList> lists = doConvert(width, height, static_cast<unsigned char>(128));
    // The walk goes page by page, so unsorted, (0, 100) on one page comes before (128, 0) on the
    // next. A pixel is listed at most once, so y and x settle the order.
    if (sort)
        for (LineSegList& list : lists)
            std::sort(list.begin(), list.end(),
                      [](const LineSeg& a, const LineSeg& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    return lists;
}

qo::vector<LineSegList> ImageToLineSegsConvertor::doConvert(int width, int height, unsigned char threshold)
{
    qo::vector<LineSegList> lists;
    // A null image gives no lists, the same result as a mask without border pixels.
    if (!m_image)
        return lists;
    SmartImageLock lock;
    LineSegList list;
    SmartImage& table = m_image->pageTable();
    for (int y0 = m_originY; y0 < m_endY; y0 += kPage) {
        for (int x0 = m_originX; x0 < m_endX; x0 += kPage) {
            SmartImgPage* page = table.FindPageFromOrigin(x0, y0, 0);
            if (solidValue(page) >= 0)
                convertSolidPage(page, x0, y0, width, height, list, threshold);
            else
                convertPixelPage(page, x0, y0, width, height, list, threshold);
        }
    }
    if (!list.empty())
        lists.push_back(list);
    return lists;
}

bool ImageToLineSegsConvertor::inside(int x, int y, unsigned char threshold)
{
    if (x < 0 || y < 0 || x >= m_endX || y >= m_endY)
        return false;
    return (m_image->pageTable().GetPixel(x, y) & 0xffu) > threshold;
}

// A page with pixels has the value -1, which is above no threshold, so the rim facing it gets
// tested.
bool ImageToLineSegsConvertor::solidInside(int x0, int y0, unsigned char threshold)
{
    if (x0 < 0 || y0 < 0 || x0 >= m_endX || y0 >= m_endY)
        return false;
    return solidValue(m_image->pageTable().FindPageFromOrigin(x0, y0, 0)) > int(threshold);
}

void ImageToLineSegsConvertor::convertSolidPage(SmartImgPage* page, int x0, int y0, int width, int height,
                                                LineSegList& list, unsigned char threshold)
{
    if (solidValue(page) <= int(threshold))
        return;
    // The page within the area and the box.
    const int left = std::max(x0, 0), top = std::max(y0, 0);
    // right and bottom are the last pixels themselves, not one past them: the page at 128 in an
    // area 200 wide ends at 199 if the box reaches that far.
    const int right = std::min({x0 + kPage - 1, width - 1, m_endX - 1});
    const int bottom = std::min({y0 + kPage - 1, height - 1, m_endY - 1});
    if (left > right || top > bottom)
        return;
    // A rim facing a solid selected page has no sides; the others are tested
    // pixel by pixel.  The area's edges always carry sides.
    const bool testTop = !solidInside(x0, y0 - kPage, threshold) || top == 0;
    const bool testBottom = !solidInside(x0, y0 + kPage, threshold) || bottom == height - 1;
    const bool testLeft = !solidInside(x0 - kPage, y0, threshold) || left == 0;
    const bool testRight = !solidInside(x0 + kPage, y0, threshold) || right == width - 1;
    // The conditions are ordered so that a neighbour is read only for a rim pixel whose flag is
    // set and which is not on the area's edge. A corner can gather sides from two rims.
    auto sidesOf = [&](int x, int y) {
        int32_t sides = 0;
        if (x == left && testLeft && (x == 0 || !inside(x - 1, y, threshold)))
            sides |= LineSeg::kLeft;
        if (y == top && testTop && (y == 0 || !inside(x, y - 1, threshold)))
            sides |= LineSeg::kTop;
        if (x == right && testRight && (x == width - 1 || !inside(x + 1, y, threshold)))
            sides |= LineSeg::kRight;
        if (y == bottom && testBottom && (y == height - 1 || !inside(x, y + 1, threshold)))
            sides |= LineSeg::kBottom;
        return sides;
    };
    auto add = [&](int x, int y) {
        if (const int32_t sides = sidesOf(x, y))
            list.push_back({x, y, sides});
    };
    // A strip one pixel wide or high has two opposite rims on the same pixels. The code further
    // down would list its corners twice, so each pixel is added once here with all its sides. An
    // area 129 wide gives such a strip for the page at 128.
    if (left == right || top == bottom) {
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                add(x, y);
        return;
    }
    // The runs leave out the corners, which are added once each at the end. A whole page thus
    // tests at most 4 * 126 + 4 = 508 of its 16384 pixels.
    if (testTop)
        for (int x = left + 1; x < right; ++x)
            add(x, top);
    if (testBottom)
        for (int x = left + 1; x < right; ++x)
            add(x, bottom);
    if (testLeft)
        for (int y = top + 1; y < bottom; ++y)
            add(left, y);
    if (testRight)
        for (int y = top + 1; y < bottom; ++y)
            add(right, y);
    add(left, top);
    add(left, bottom);
    add(right, top);
    add(right, bottom);
}

void ImageToLineSegsConvertor::convertPixelPage(SmartImgPage*, int x0, int y0, int width, int height,
                                                LineSegList& list, unsigned char threshold)
{
    const int left = std::max(x0, 0), top = std::max(y0, 0);
    // Unlike in convertSolidPage, right and bottom are exclusive here.
    const int right = std::min({x0 + kPage, width, m_endX}), bottom = std::min({y0 + kPage, height, m_endY});
    if (left >= right || top >= bottom)
        return;
    ilLockRequest request;
    request.x = x0;
    request.y = y0;
    // The page's bytes are used only between this call and unlockPageSet, so the early return
    // below has to unlock a page it was given too.
    m_image->lockPageSet(&request, kReadLock, 1);
    const uint8_t* pixels = request.page && request.page->isValid() ? request.page->m_data : nullptr;
    if (!pixels) {
        if (request.page)
            m_image->unlockPageSet(&request, 1);
        return;
    }
    const int step = m_image->getNumChans() == 4 ? 4 : 1;
    // With x0 128, y0 0 and four channels, pixel (130, 2) is at byte (2 * 128 + 2) * 4 = 1032.
    auto at = [&](int x, int y) { return pixels[((y - y0) * kPage + (x - x0)) * step]; };
    // Neighbours on this page are read directly, the others through the image.
    auto outside = [&](int x, int y) {
        // Has to come before the page read: a page can extend past the box's end, and its bytes
        // there must not count as selected.
        if (x < 0 || y < 0 || x >= m_endX || y >= m_endY)
            return true;
        if (x >= x0 && x < x0 + kPage && y >= y0 && y < y0 + kPage)
            return at(x, y) <= threshold;
        return !inside(x, y, threshold);
    };
    // Pixels off the page's rim, away from the area's and the box's edges,
    // have all four neighbours on the page.
    const int innerLeft = std::max(x0 + 1, 1), innerRight = std::min({x0 + kPage - 1, width - 1, m_endX - 1});
    const int innerTop = std::max(y0 + 1, 1), innerBottom = std::min({y0 + kPage - 1, height - 1, m_endY - 1});
    for (int y = top; y < bottom; ++y) {
        const bool innerRow = y >= innerTop && y < innerBottom;
        const uint8_t* row = pixels + size_t((y - y0) * kPage) * size_t(step);
        for (int x = left; x < right; ++x) {
            if (at(x, y) <= threshold)
                continue;
            if (innerRow && x >= innerLeft && x < innerRight) {
                const uint8_t* p = row + size_t(x - x0) * size_t(step);
                // kPage * step is one row of bytes, so the last two reads are the pixels above and
                // below.
                const int32_t sides = (p[-step] <= threshold ? LineSeg::kLeft : 0) |
                                      (p[step] <= threshold ? LineSeg::kRight : 0) |
                                      (p[-kPage * step] <= threshold ? LineSeg::kTop : 0) |
                                      (p[kPage * step] <= threshold ? LineSeg::kBottom : 0);
                if (sides)
                    list.push_back({x, y, sides});
                continue;
            }
            int32_t sides = 0;
            // On the area's edge the side is set without a look at the neighbour, even if the mask
            // goes on there.
            if (x == 0 || outside(x - 1, y))
                sides |= LineSeg::kLeft;
            if (y == 0 || outside(x, y - 1))
                sides |= LineSeg::kTop;
            if (x == width - 1 || outside(x + 1, y))
                sides |= LineSeg::kRight;
            if (y == height - 1 || outside(x, y + 1))
                sides |= LineSeg::kBottom;
            if (sides)
                list.push_back({x, y, sides});
        }
    }
    m_image->unlockPageSet(&request, 1);
}

} // namespace Masking
