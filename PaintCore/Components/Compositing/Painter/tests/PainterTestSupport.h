#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "ilImage.h"
#include "ilLockedTile.h"
#include "ilPage.h"
#include "ilSmartImage.h"
#include "ilVQMemoryImg.h"
#include "qoReference.h"

// Images for the painter tests.
namespace PainterTestSupport {

// A flat 8-bit image of 4 (words) or 1 (bytes) channels with element (x, y)
// = value(x, y).
inline qo::Reference<ilVQMemoryImg> flatImage(int width, int height, int channels,
                                              const std::function<uint32_t(int, int)>& value)
{
    qo::Reference<ilVQMemoryImg> image(new ilVQMemoryImg(ilSize(width, height, 1, channels), ilUChar, ilInterleaved));
    uint8_t* data = image->getData();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t v = value(x, y);
            if (channels == 4)
                std::memcpy(data + 4 * (size_t(y) * width + x), &v, 4);
            else
                data[size_t(y) * width + x] = uint8_t(v);
        }
    }
    return image;
}

inline qo::Reference<ilVQMemoryImg> flatImage(int width, int height, int channels, uint32_t value)
{
    return flatImage(width, height, channels, [value](int, int) { return value; });
}

inline uint32_t flatPixel(ilVQMemoryImg* image, int x, int y)
{
    const int width = image->getWidth();
    const uint8_t* data = image->getData();
    if (image->getNumChans() == 1)
        return data[size_t(y) * width + x];
    uint32_t v;
    std::memcpy(&v, data + 4 * (size_t(y) * width + x), 4);
    return v;
}

// An unbounded smart image of 4 (words) or 1 (bytes) channels, every pixel
// value until written.
inline qo::Reference<ilSmartImage> smartImage(int channels, uint32_t value = 0)
{
    return qo::Reference<ilSmartImage>(new ilSmartImage(ilPixel(ilUChar, channels, &value)));
}

// A smart image whose box of width x height at (x0, y0) holds value(x, y).
inline qo::Reference<ilSmartImage> smartImage(int x0, int y0, int width, int height, int channels,
                                              const std::function<uint32_t(int, int)>& value)
{
    qo::Reference<ilSmartImage> image = smartImage(channels);
    std::vector<uint8_t> data(size_t(width) * height * channels);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t v = value(x0 + x, y0 + y);
            std::memcpy(data.data() + (size_t(y) * width + x) * channels, &v, size_t(channels));
        }
    }
    image->setSubTile3D(x0, y0, 0, width, height, 1, data.data(), x0, y0, 0, width, height, 1, nullptr);
    return image;
}

// Element (x, y) of any image of 4 or 1 channels, through its tile access.
inline uint32_t pixelOf(ilImage* image, int x, int y)
{
    uint32_t v = 0;
    image->getSubTile3D(x, y, 0, 1, 1, 1, &v, x, y, 0, 1, 1, 1, nullptr);
    return v;
}

// An image held in square pages of its own memory, lent out as they are (not
// copied), with a count of locks: a stand-in for a paged image, to walk boxes
// across page grids.  Outside the image no page is given.
class PagedTestImage : public ilImage
{
public:
    PagedTestImage(int width, int height, int channels, int pageSide) : m_side(pageSide)
    {
        m_size = ilSize(width, height, 1, channels);
        m_type = ilUChar;
        m_order = ilInterleaved;
        m_coordSpace = ilLowerLeft;
        m_allowed |= ilAttrFill;
    }
    ~PagedTestImage() override = default;

    void reset() override
    {
        initColorModel(0);
        initMinMax(0);
        initPageSize(m_side, m_side, 1, 0);
        checkColorModel();
        ilImage::reset();
    }

    uint32_t pixel(int x, int y)
    {
        uint32_t v = 0;
        std::memcpy(&v, element(x, y), size_t(m_size.c));
        return v;
    }
    void setPixel(int x, int y, uint32_t v) { std::memcpy(element(x, y), &v, size_t(m_size.c)); }

    ilStatus getSubTile3D(int x, int y, int, int nx, int ny, int, void* data, int bx, int by, int, int bnx, int,
                          int, const ilConfig*) override
    {
        uint8_t* out = static_cast<uint8_t*>(data);
        for (int j = 0; j < ny; ++j) {
            for (int i = 0; i < nx; ++i) {
                const uint32_t v = inside(x + i, y + j) ? pixel(x + i, y + j) : 0;
                std::memcpy(out + (size_t(y + j - by) * bnx + (x + i - bx)) * m_size.c, &v, size_t(m_size.c));
            }
        }
        return ilOKAY;
    }
    ilStatus setSubTile3D(int, int, int, int, int, int, const void*, int, int, int, int, int, int,
                          const ilConfig*) override
    {
        return ilNOT_ALLOWED;
    }

    ilStatus lockPageSet(ilLockRequest* requests, int, int count) override
    {
        resetCheck();
        for (int k = 0; k < count; ++k) {
            ilLockRequest& r = requests[k];
            r.status = ilOKAY;
            r.page = nullptr;
            if (!inside(r.x, r.y))
                continue;
            const int px = r.x / m_side * m_side, py = r.y / m_side * m_side;
            r.page = new ilPage(px, py, 0, 0, page(px, py));
            ++m_locks[{px, py}];
            ++m_outstanding;
        }
        return ilOKAY;
    }
    void unlockPageSet(ilLockRequest* requests, int count) override
    {
        for (int k = 0; k < count; ++k) {
            if (requests[k].page) {
                delete requests[k].page;
                requests[k].page = nullptr;
                --m_outstanding;
            }
        }
    }

    // Locks per page origin since the last clear, and locks not given back.
    std::map<std::pair<int, int>, int> m_locks;
    int m_outstanding = 0;

private:
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < m_size.x && y < m_size.y; }
    uint8_t* page(int px, int py)
    {
        std::vector<uint8_t>& p = m_pages[{px, py}];
        if (p.empty())
            p.assign(size_t(m_side) * m_side * m_size.c, 0);
        return p.data();
    }
    uint8_t* element(int x, int y)
    {
        const int px = x / m_side * m_side, py = y / m_side * m_side;
        return page(px, py) + (size_t(y - py) * m_side + (x - px)) * m_size.c;
    }

    int m_side;
    std::map<std::pair<int, int>, std::vector<uint8_t>> m_pages;
};

} // namespace PainterTestSupport
