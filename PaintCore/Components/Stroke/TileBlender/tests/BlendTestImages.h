#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "ilImage.h"
#include "ilLockedTile.h"
#include "ilPage.h"

// Images for the blender tests.
namespace BlendTestImages {

// An image of width x height held in pages of pageWidth x pageHeight pixels
// of its own memory, lent out as they are (made when first asked for), to
// walk boxes across page grids of any size.  It records every lock (mode and
// thread), can withhold a page or hand out one without its signature, and
// counts locks not given back.
class PagedImage : public ilImage
{
public:
    PagedImage(int pageWidth, int pageHeight, int channels, int width = 8192, int height = 8192)
        : m_pageWidth(pageWidth), m_pageHeight(pageHeight)
    {
        m_size = ilSize(width, height, 1, channels);
        m_type = ilUChar;
        m_order = ilInterleaved;
        m_coordSpace = ilLowerLeft;
    }

    void reset() override
    {
        initColorModel(0);
        initMinMax(0);
        initPageSize(m_pageWidth, m_pageHeight, 1, 0);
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

    // The page with this origin is not given out, or given without its
    // signature.
    void withhold(int px, int py) { m_withheld.insert({px, py}); }
    void spoil(int px, int py) { m_spoiled.insert({px, py}); }

    ilStatus getSubTile3D(int x, int y, int, int nx, int ny, int, void* data, int bx, int by, int, int bnx, int,
                          int, const ilConfig*) override
    {
        uint8_t* out = static_cast<uint8_t*>(data);
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i) {
                const uint32_t v = pixel(x + i, y + j);
                std::memcpy(out + (size_t(y + j - by) * bnx + (x + i - bx)) * m_size.c, &v, size_t(m_size.c));
            }
        return ilOKAY;
    }
    ilStatus setSubTile3D(int, int, int, int, int, int, const void*, int, int, int, int, int, int,
                          const ilConfig*) override
    {
        return ilNOT_ALLOWED;
    }

    ilStatus lockPageSet(ilLockRequest* requests, int mode, int count) override
    {
        resetCheck();
        for (int k = 0; k < count; ++k) {
            ilLockRequest& r = requests[k];
            r.page = nullptr;
            m_lockThreads.insert(std::this_thread::get_id());
            m_modes.insert(mode);
            if (r.x < 0 || r.y < 0 || r.x >= m_size.x || r.y >= m_size.y)
                continue;
            const std::pair<int, int> origin = originOf(r.x, r.y);
            if (m_withheld.count(origin))
                continue;
            r.page = new ilPage(origin.first, origin.second, 0, 0, page(origin));
            if (m_spoiled.count(origin))
                r.page->m_signature = ilPage::kDead;
            ++m_outstanding;
            ++m_lockCount;
        }
        return ilOKAY;
    }
    void unlockPageSet(ilLockRequest* requests, int count) override
    {
        m_lockThreads.insert(std::this_thread::get_id());
        for (int k = 0; k < count; ++k) {
            delete requests[k].page;
            requests[k].page = nullptr;
            --m_outstanding;
        }
    }

    std::set<std::thread::id> m_lockThreads;
    std::set<int> m_modes;
    int m_outstanding = 0;
    int m_lockCount = 0;

private:
    std::pair<int, int> originOf(int x, int y) const
    {
        return {x / m_pageWidth * m_pageWidth, y / m_pageHeight * m_pageHeight};
    }
    uint8_t* page(const std::pair<int, int>& origin)
    {
        std::vector<uint8_t>& p = m_pages[origin];
        if (p.empty())
            p.assign(size_t(m_pageWidth) * m_pageHeight * m_size.c, 0);
        return p.data();
    }
    uint8_t* element(int x, int y)
    {
        const std::pair<int, int> o = originOf(x, y);
        return page(o) + (size_t(y - o.second) * m_pageWidth + (x - o.first)) * m_size.c;
    }

    int m_pageWidth, m_pageHeight;
    std::map<std::pair<int, int>, std::vector<uint8_t>> m_pages;
    std::set<std::pair<int, int>> m_withheld, m_spoiled;
};

} // namespace BlendTestImages
