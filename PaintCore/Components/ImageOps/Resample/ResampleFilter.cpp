/*
 * Holds what the filters share: the texel addressing, the started state and the default row loop,
 * and makes the concrete filters by number. setWrapMode points m_check at one of three coordinate
 * checks, which texel8 and texel32 run before they read. start records the reader and the
 * rectangle those checks compare against, so it has to come before sampling.
 */
#include "ResampleFilter.h"

#include <cmath>

#include "LanczosFilter.h"
#include "ResampleFilters.h"

ResampleFilter::ResampleFilter(int type, int width, int height) : m_type(type), m_width(width), m_height(height) {}

ResampleFilter::~ResampleFilter() = default;

void ResampleFilter::setWrapMode(EWrapMode mode)
{
    m_wrapMode = mode;
    switch (mode) {
    case kClampToEdge:
        m_check = &ResampleFilter::checkTexelXYClampToEdge;
        break;
    case kRepeatEdge:
        m_check = &ResampleFilter::checkTexelXYRepeatEdge;
        break;
    case kRepeatPattern:
        m_check = &ResampleFilter::checkTexelXYRepeatPattern;
        break;
    }
}

ResampleFilter* ResampleFilter::clone() const
{
    return nullptr;
}

// Steps by repeated addition, not by k * du; an override has to step the same way, or rounding
// could make its rows differ from these.
void ResampleFilter::sampleRow(double u, double v, double du, double dv, int count, unsigned char* out)
{
    for (int k = 0; k < count; ++k, u += du, v += dv)
        sample(u, v, out + k);
}

void ResampleFilter::sampleRow(double u, double v, double du, double dv, int count, unsigned int* out)
{
    for (int k = 0; k < count; ++k, u += du, v += dv)
        sample(u, v, out + k);
}

bool ResampleFilter::setFilterSize(int width, int height)
{
    m_width = width;
    m_height = height;
    return true;
}

bool ResampleFilter::start(qoTiledImage::PixelReader* reader, int x0, int y0, int x1, int y1)
{
    if (m_started)
        return false;
    m_reader = reader;
    // A cast that does not match the reader's pixel type gives null, and texel8 or texel32 then
    // goes through the virtual pixelAt.
    m_reader8 = dynamic_cast<const qoTiledImage::TypedPixelReader<unsigned char>*>(reader);
    m_reader32 = dynamic_cast<const qoTiledImage::TypedPixelReader<unsigned int>*>(reader);
    m_x0 = x0, m_y0 = y0, m_x1 = x1, m_y1 = y1;
    m_boundsWidth = x1 - x0;
    m_boundsHeight = y1 - y0;
    m_started = true;
    return true;
}

bool ResampleFilter::stop()
{
    if (!m_started)
        return false;
    // The reader and the rectangle stay set; the flag alone allows another start.
    m_started = false;
    return true;
}

bool ResampleFilter::checkTexelXYClampToEdge(int& x, int& y) const
{
    if (x < m_x0 || x >= m_x1 || y < m_y0 || y >= m_y1) {
        // Both coordinates become -1 even when just one is outside; texel8 and texel32 then return
        // 0 without touching the reader.
        x = y = -1;
        return false;
    }
    return true;
}

bool ResampleFilter::checkTexelXYRepeatEdge(int& x, int& y) const
{
    // An empty rectangle has no edge to repeat.
    if (m_boundsWidth <= 0 || m_boundsHeight <= 0)
        return checkTexelXYClampToEdge(x, y);
    x = x < m_x0 ? m_x0 : x >= m_x1 ? m_x1 - 1 : x;
    y = y < m_y0 ? m_y0 : y >= m_y1 ? m_y1 - 1 : y;
    return true;
}

bool ResampleFilter::checkTexelXYRepeatPattern(int& x, int& y) const
{
    if (m_boundsWidth <= 0 || m_boundsHeight <= 0)
        return checkTexelXYClampToEdge(x, y);
    // The remainder of a negative number is negative or zero in C++, hence the added width and the
    // second remainder. With m_x0 = 10 and width 4, x = 8 gives -2, then 2, so x becomes 12.
    if (x < m_x0 || x >= m_x1)
        x = m_x0 + ((x - m_x0) % m_boundsWidth + m_boundsWidth) % m_boundsWidth;
    if (y < m_y0 || y >= m_y1)
        y = m_y0 + ((y - m_y0) % m_boundsHeight + m_boundsHeight) % m_boundsHeight;
    return true;
}

qo::Reference<ResampleFilter> createResampleFilter(EResampleFilterType type, ResampleFilter::EWrapMode mode)
{
    qo::Reference<ResampleFilter> filter;
    switch (type) {
    case kResampleNearest:
        filter = new NearestFilter;
        break;
    case kResampleBilinear:
        filter = new BilinearFilter;
        break;
    case kResampleBicubic:
        filter = new BicubicFilter;
        break;
    case kResampleLanczos:
        filter = new LanczosFilter;
        break;
    case kResampleSolid:
        filter = new SolidFilter;
        break;
    default:
        return filter;
    }
    filter->setWrapMode(mode);
    return filter;
}
