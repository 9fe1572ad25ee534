/*
 * Paints a strip of equal colour segments and a frame around the hovered one, and maps a pointer
 * position back to a segment. build() prepares both pictures at the current scale; the owner
 * tablet then places the bar, has its hot spot registered and draws it. Positions and widths are
 * in unscaled units, and pixels appear only inside the pictures and while drawing.
 */
#include "TpTavixColorBar.h"

#include <algorithm>

#include "ImageBlender.h"
#include "TpBrushIconOverlay.h"
#include "TpBrushTablet.h"
#include "TpColor.h"
#include "TpZaveduOverlay.h"

TpTavixColorBar::TpTavixColorBar(int width, int height, const qo::vector<PaintColor>& colours, TpBrushTablet* owner,
                                 int hovered, bool complementary, int scale)
    : m_width(width), m_height(height), m_colours(colours), m_owner(owner), m_hovered(hovered),
      m_complementary(complementary), m_scale(scale)
{
    build();
}

TpTavixColorBar::~TpTavixColorBar() = default;

void TpTavixColorBar::build()
{
    // Both are dropped first, so that an early return leaves no picture of the old scale; the
    // other methods take a null overlay as nothing to show.
    m_overlay.reset();
    m_pointer = nullptr;
    const int n = m_colours.size();
    const int s = m_scale;
    if (n == 0 || m_width <= 0 || m_height <= 0)
        return;
    const int pixels = s * m_width;
    qo::Reference<ilVQMemoryImg> bar(new ilVQMemoryImg(ilSize(pixels, s * m_height, 1, 4), ilUChar, ilInterleaved));
    std::fill_n(bar->getData(), static_cast<size_t>(pixels) * s * m_height * 4, 0);
    qo::Reference<ImageBlender> blender(new ImageBlender(bar.get()));
    blender->SetBlendFunc(ImageBlender::kOver);
    const float segment = static_cast<float>(pixels) / n;
    for (int i = 1; i <= n; ++i) {
        const int from = static_cast<int>((i - 1) * segment);
        // The last segment runs to the edge, so rounding leaves no gap: 10 pixels in 3 colours
        // give 0 to 3, 3 to 6 and 6 to 10.
        const int to = i == n ? pixels : static_cast<int>(i * segment);
        unsigned int packed = TpColor::GetPackedForBlender(m_colours[i - 1]);
        if (to > from)
            blender->fillTile(from, 0, to - from, s * m_height, &packed);
    }
    // The owner's index keeps the ids of different tablets' bars apart; isColorBarSelected()
    // undoes this sum. One picture serves all four states, so the bar looks the same when pressed.
    const unsigned int id = kBarId + 2 * (m_owner ? m_owner->getIndex() : 0);
    m_overlay = std::make_unique<TpBrushIconOverlay>(id, 0, 0, bar.get(), bar.get(), bar.get(), bar.get(), 1);

    // The pointer frame: a left end, one centre piece per unit of a segment,
    // a right end.
    auto load = [s](const wchar_t* name) { return TpBrushTablet::loadImage(qoString::IString(name), s); };
    qo::Reference<ilVQMemoryImg> left = load(m_complementary ? L"comp_pointer_left.png" : L"Pointer_left.png");
    qo::Reference<ilVQMemoryImg> centre = load(m_complementary ? L"comp_pointer_center.png" : L"Pointer_center.png");
    qo::Reference<ilVQMemoryImg> right = load(m_complementary ? L"comp_pointer_right.png" : L"Pointer_right.png");
    // Without its frame pictures the bar still works; render() just leaves out the frame.
    if (!left || !centre || !right)
        return;
    // Whole units only: a width of 90 with 4 colours gives 22 centre pieces.
    const int k = m_width / n;
    const int leftUnits = left->getSize().x / s, centreUnits = centre->getSize().x / s;
    const int rightUnits = right->getSize().x / s;
    const int width = (leftUnits + rightUnits + centreUnits * k) * s, height = left->getSize().y;
    if (width <= 0 || height <= 0)
        return;
    m_pointer = new ilVQMemoryImg(ilSize(width, height, 1, 4), ilUChar, ilInterleaved);
    std::fill_n(m_pointer->getData(), static_cast<size_t>(width) * height * 4, 0);
    qo::Reference<ImageBlender> frame(new ImageBlender(m_pointer.get()));
    frame->SetBlendFunc(ImageBlender::kOver);
    const ilSize size = m_pointer->getSize();
    TpZaveduOverlay::drawInside(*frame, size, 0, 0, left.get());
    for (int j = 0; j < k; ++j)
        TpZaveduOverlay::drawInside(*frame, size, (leftUnits + j) * s, 0, centre.get());
    TpZaveduOverlay::drawInside(*frame, size, (leftUnits + k) * s, 0, right.get());
}

void TpTavixColorBar::setPosition(int x, int y)
{
    // The 4 units leave room for the frame's left end; getSelectColorBarIndex() takes them off
    // again.
    if (m_overlay)
        m_overlay->SetPosition(x + 4, y);
}

void TpTavixColorBar::resetHotSpots(TpToolTipController*)
{
    if (!m_overlay || !m_owner)
        return;
    ilVQMemoryImg* picture = m_overlay->GetImage(m_overlay->GetState());
    // The hot spot reaches 3 units past the bar at each side and 1 above and below, so presses
    // just beside it count.
    m_owner->addHotSpot(m_overlay->GetId(), m_overlay->m_x - 3, m_overlay->m_y - 1,
                        picture->getSize().x / m_scale + 6, picture->getSize().y / m_scale + 2);
}

int TpTavixColorBar::getSelectColorBarIndex(int x) const
{
    const int n = m_colours.size();
    if (n == 0)
        return -1;
    // With width 90 and 3 colours a segment is 30 wide, so x = 64 gives 60 / 30 = 2. The result is
    // not clamped: x = 94 gives 3, one past the last colour, so the caller must check the range.
    return static_cast<int>((x - 4) / (static_cast<float>(m_width) / n));
}

bool TpTavixColorBar::isColorBarSelected(int id) const
{
    return m_overlay && id > 0 && m_owner && id - 2 * m_owner->getIndex() == static_cast<int>(kBarId);
}

void TpTavixColorBar::render(int x, int y, ImageBlender* blender, ilVQMemoryImg* target)
{
    if (!m_overlay || !blender || !target)
        return;
    const int s = m_scale;
    const ilSize size = target->getSize();
    TpZaveduOverlay::drawInside(*blender, size, x * s, y * s, m_overlay->GetImage(m_overlay->GetState()));
    if (m_hovered < 0 || !m_pointer)
        return;
    const int d = m_complementary ? 2 : 4;
    // Scaled before dividing, to match the segment edges in build(). A pointer picture exists only
    // if there are colours, so the division is never by zero.
    const int offset = static_cast<int>(m_hovered * static_cast<float>(s * m_width) / m_colours.size());
    TpZaveduOverlay::drawInside(*blender, size, s * (x - d) + offset, s * (y - d), m_pointer.get());
}

void TpTavixColorBar::setViewScale(int scale)
{
    if (scale == m_scale)
        return;
    m_scale = scale;
    // The new overlay starts at 0, 0, so setPosition() and then resetHotSpots() are needed again
    // afterwards.
    build();
}
