/*
 * Holds one shared blender object per layer mode and the base code that walks a rectangle of
 * pixels for them. _setup stores the rectangle, its strides and the source; _run then cuts it into
 * runs and hands each to _blend, which for Normal calls the colour-source kernel. The state stays
 * in the object between the two calls, so a _setup needs its own _run before the same object is
 * set up again.
 */
#include "BlendFunctors.h"

#include <algorithm>

#include "ColourSourceBlend.h"

namespace blender {

qo::Reference<Base> blenderNormal(new Normal());
qo::Reference<Base> blenderMultiply(new Multiply());
qo::Reference<Base> blenderAdd(new Add());
qo::Reference<Base> blenderScreen(new Screen());
qo::Reference<Base> blenderLighten(new Lighten());
qo::Reference<Base> blenderDarken(new Darken());
qo::Reference<Base> blenderHardLight(new HardLight());
qo::Reference<Base> blenderSoftLight(new SoftLight());
qo::Reference<Base> blenderSoftGlow(new SoftGlow());
qo::Reference<Base> blenderGlow(new Glow());
qo::Reference<Base> blenderOverlay(new Overlay());
qo::Reference<Base> blenderColorDodge(new ColorDodge());
qo::Reference<Base> blenderLinearBurn(new LinearBurn());
qo::Reference<Base> blenderColorBurn(new ColorBurn());
qo::Reference<Base> blenderHue(new Hue());
qo::Reference<Base> blenderLuminosity(new Luminosity());
qo::Reference<Base> blenderSaturation(new Saturation());
qo::Reference<Base> blenderColor(new Color());

Base::Base() = default;

Base::~Base()
{
    delete[] m_solidRow;
}

void Base::_setup(uint64_t width, uint64_t height, unsigned int* dst, const unsigned int* src, bool solid,
                  int64_t dstStride, int64_t srcStride, int64_t extra)
{
    m_width = width;
    m_height = height;
    m_dst = dst;
    m_src = src;
    m_solid = solid;
    m_dstStride = dstStride;
    m_srcStride = srcStride;
    if (solid) {
        // Allocated at the first solid setup and kept until the destructor; later setups only
        // refill it with the new colour.
        if (!m_solidRow)
            m_solidRow = new unsigned int[m_solidRowLength];
        std::fill(m_solidRow, m_solidRow + m_solidRowLength, *src);
    }
    if (extra)
        _set_extra(extra);
}

void Base::_run()
{
    if (m_solid) {
        if (m_width == uint64_t(m_dstStride)) {
            _blend(m_dst, m_solidRow, m_width * m_height);
            return;
        }
        unsigned int* row = m_dst;
        for (uint64_t j = 0; j < m_height; ++j, row += m_dstStride)
            _blend(row, m_solidRow, m_width);
        return;
    }
    // Rows that touch in both images form one run: width 64 and height 3 make a single call of 192
    // pixels. A negative stride turns into a huge unsigned number, does not match and takes the
    // row loop.
    if (m_width == uint64_t(m_dstStride) && m_width == uint64_t(m_srcStride)) {
        _blend(m_dst, m_src, m_width * m_height);
        return;
    }
    unsigned int* row = m_dst;
    const unsigned int* in = m_src;
    for (uint64_t j = 0; j < m_height; ++j, row += m_dstStride, in += m_srcStride)
        _blend(row, in, m_width);
}

void Base::_set_extra(int64_t)
{
}

void Base::_blend(unsigned int*, const unsigned int*, uint64_t)
{
}

// The over row of the colour-source kernels: a source alpha of 0 leaves the
// target, 255 replaces it.  Counts beyond one row are cut into rows of the
// kernel's count type.
void Normal::_blend(unsigned int* dst, const unsigned int* src, uint64_t count)
{
    const auto over = colourSourceBlendKernels().blend[kColourOver];
    constexpr uint64_t kMaxRun = 1u << 30;
    ColourBlendRow row{};
    // A step of 0 keeps the kernel on one source pixel, which is why src is not moved on between
    // runs either.
    row.srcStep = m_solid ? 0 : 1;
    row.mask = 0xFFFFFFFFu;
    for (uint64_t done = 0; done < count;) {
        // A count of 2^30 + 5 gives runs of 2^30 and 5, both within an int; a count of 0 never
        // gets here.
        const uint64_t n = std::min(count - done, kMaxRun);
        row.dst = dst + done;
        row.src = m_solid ? src : src + done;
        row.count = int(n);
        over(row);
        done += n;
    }
}

} // namespace blender
