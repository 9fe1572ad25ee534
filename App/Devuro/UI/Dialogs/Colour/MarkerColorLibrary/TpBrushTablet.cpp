/*
 * Lays out, draws and hit-tests one band of a palette picture. The layout methods work in view
 * units with y up; render() and the picture loading multiply by the view scale to get pixels.
 * loadImages() fills a cache of arrows, name label and backgrounds that drawing and arrow making
 * both rely on, and it may be called at any time because it reloads just what is missing or of
 * another scale. After a move, a change of scale or a change of expansion, setPosition() has to
 * run before resetHotSpots(), since the hot spots are taken from the stored overlay positions.
 */
#include "TpBrushTablet.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <string>

#include "ImageBlender.h"
#include "TpBrushIconOverlay.h"
#include "TpBrushManager.h"
#include "TpBrushSet.h"
#include "TpColor.h"
#include "TpTabletDrawing.h"
#include "TpDrawImage.h"
#include "TpToolTipController.h"
#include "qoResourceManager.h"

const PaintColor TpBrushTablet::kClrLineColor(140 / 255.0f, 140 / 255.0f, 140 / 255.0f, 1);
const PaintColor TpBrushTablet::kClrLineToolbar(55 / 255.0f, 0, 0, 1);

TpBrushTablet::TpBrushTablet() = default;

TpBrushTablet::TpBrushTablet(int index, int x, int y, int cellWidth, int cellHeight, int capacity, int columns,
                             int arrows, ArrowAlignType align)
    : m_capacity(capacity), m_columns(columns), m_x(x), m_y(y), m_cellWidth(cellWidth), m_cellHeight(cellHeight),
      m_index(index), m_cells(std::make_unique<TpBrushSet>(capacity)), m_arrows(arrows), m_arrowAlign(align)
{
    // During construction the virtual initArrows() and the loadImages() it leads to run as this
    // class's own versions, so overrides in a derived class take no part. m_index must already be
    // set, as the arrow ids are worked out from it.
    if (hasArrows())
        initArrows(x, y);
}

// Defaulted here rather than in the header because the owned overlay and set types are complete
// only in this file.
TpBrushTablet::~TpBrushTablet() = default;

int TpBrushTablet::contentHeight()
{
    return calculateHeight(true);
}

int TpBrushTablet::contentWidth()
{
    // The two margins add up to the 4 taken off, so the width is simply columns times cell plus
    // gap: 5 columns of 20 give 5 * 23 = 115.
    return m_columns * (m_cellWidth + ICON_SPACING) + 2 * MARGIN_HORIZONTAL - 4;
}

int TpBrushTablet::visibleContentHeight()
{
    return calculateHeight(m_expanded);
}

int TpBrushTablet::calculateHeight(bool expanded) const
{
    // A capacity of 0 still takes one row.
    const int rows = (m_capacity - 1) / m_columns + 1;
    // With 10 cells of height 20 in 4 columns there are 9 / 4 + 1 = 3 rows. With arrows that is 60
    // + 6 + 23 = 89 expanded and 17 collapsed; without arrows it is 60 + 6 + 6 = 72, and the
    // expanded argument has no effect.
    if (hasArrows())
        return expanded ? rows * m_cellHeight + (rows - 1) * ICON_SPACING + 23 : TITLE_HEIGHT;
    return rows * m_cellHeight + (rows > 1 ? (rows - 1) * ICON_SPACING + 6 : 0);
}

void TpBrushTablet::setBrushes(int capacity)
{
    m_capacity = capacity;
    if (m_cells)
        m_cells->setCapacity(capacity);
}

void TpBrushTablet::resetHotSpots(TpToolTipController* toolTips)
{
    // The region is emptied here, but tooltips are just added, so whoever passes toolTips must
    // have cleared the earlier ones.
    m_hotRegion.reset();
    const int s = m_viewScale;
    if (hasArrows()) {
        if (TpBrushIconOverlay* arrow = getCurrentArrowIcon()) {
            if (ilVQMemoryImg* picture = arrow->GetImage(arrow->GetState())) {
                const ilSize p = picture->getSize();
                // The hot spot is larger than the picture: 3 units more on the left and right and
                // 6 more above, so a 15 by 10 picture at scale 1 answers on 21 by 16.
                const int x = arrow->m_x - 3, y = arrow->m_y, w = p.x / s + 6, h = p.y / s + 6;
                addHotSpot(arrow->GetId(), x, y, w, h);
                if (toolTips)
                    toolTips->addToolTip(x, y, w, h, m_expanded ? m_expandedTooltip : m_collapsedTooltip);
            }
        }
        // The cells of a collapsed tablet are not drawn, so they get no hot spots either.
        if (!m_expanded)
            return;
    }
    for (int i = 0; m_cells && i < m_cells->total(); ++i) {
        TpBrushIconOverlay* cell = m_cells->getBrushByIndex(i);
        ilVQMemoryImg* picture = cell->GetImage(cell->GetState());
        if (!picture)
            continue;
        const ilSize p = picture->getSize();
        addHotSpot(cell->GetId(), cell->m_x, cell->m_y, p.x / s, p.y / s);
        if (toolTips)
            toolTips->addToolTip(cell->m_x, cell->m_y, p.x / s, p.y / s,
                                 presetDisplayName(static_cast<int>(cell->GetId())));
    }
}

int TpBrushTablet::getHotSpotId(int x, int y) const
{
    return m_hotRegion.whichHotSpot(x, y);
}

void TpBrushTablet::addHotSpot(unsigned int id, int x, int y, int width, int height)
{
    m_hotRegion.addHotSpot(id, x, y, width, height);
}

TpBrushIconOverlay* TpBrushTablet::getHotSpot(int id) const
{
    if (isArrow(id))
        return getCurrentArrowIcon();
    return m_cells ? m_cells->getBrush(id) : nullptr;
}

TpBrushIconOverlay* TpBrushTablet::getCurrentArrowIcon() const
{
    return m_expanded ? m_arrowUp.get() : m_arrowDown.get();
}

void TpBrushTablet::setPosition(int x, int y)
{
    m_x = x;
    m_y = y;
    if (hasArrows())
        initArrows(x, y);
    // Cells of a collapsed tablet keep their old positions. After expanding, setPosition() must
    // run again before their positions are used.
    if (!m_expanded || !m_cells)
        return;
    for (int i = 0; i < m_cells->total(); ++i) {
        int cx, cy;
        getBrushPosition(x, y, i, cx, cy);
        m_cells->getBrushByIndex(i)->SetPosition(cx, cy);
    }
}

bool TpBrushTablet::pointInGroup(int, int py)
{
    if (!m_expanded)
        return m_y - TITLE_HEIGHT <= py && py <= m_y;
    const int rows = (m_capacity - 1) / m_columns + 1;
    // Both ends count as inside. With the top at 200 and 3 rows of height 20 the band reaches down
    // to 200 - 17 - 60 - 6 = 117.
    return m_y - TITLE_HEIGHT - rows * m_cellHeight - (rows - 1) * ICON_SPACING <= py && py <= m_y;
}

bool TpBrushTablet::setVisibility(int id)
{
    // This changes the flag alone; heights follow at once, but positions and hot spots stay as
    // they were until they are set again. An id that is neither arrow changes nothing and still
    // returns true.
    if (isArrowDown(id))
        m_expanded = true;
    else if (isArrowUp(id))
        m_expanded = false;
    return true;
}

int TpBrushTablet::getLastIndex() const
{
    return m_cells ? m_cells->total() : 0;
}

int TpBrushTablet::getBrushPosition(int x, int y, int i, int& cx, int& cy) const
{
    // Cells fill a row from the left, then go on to the row below. For cells of 20 by 20 in 4
    // columns with the top at (0, 100), cell 5 is in column 1 of row 1: cx = 23 and cy = 100 - 20
    // - 23 - 20 = 37.
    cx = x + (i % m_columns) * (m_cellWidth + ICON_SPACING);
    // 20: the title strip and one gap.
    cy = y - m_cellHeight - (i / m_columns) * (m_cellHeight + ICON_SPACING) - 20;
    return i / m_columns;
}

void TpBrushTablet::getArrowPosition(int& ax, int& ay) const
{
    // For 5 columns of 20 at m_x = 0 this gives 115 - 19 = 96. _initArrows() does not use this
    // place but works out its own.
    ax = (m_cellWidth + 3) * m_columns + m_x - (m_cellWidth + 18) / 2;
    ay = m_y - 14;
}

qoString::IString TpBrushTablet::presetDisplayName(int id) const
{
    return TpBrushManager::theOne().getBrushDisplayName(static_cast<uint32_t>(id));
}

void TpBrushTablet::setName(const qoString::IString& name)
{
    if (name == m_name)
        return;
    m_name = name;
    // Dropping the label makes the next loadImages() draw it with the new text; an unchanged name
    // returns above and keeps it.
    m_nameImage = nullptr;
}

void TpBrushTablet::setBackground(const qoString::IString& name)
{
    m_backgroundName = name;
    // The next loadImages() loads the new picture. With an empty name it loads none, and the
    // background stays null.
    m_background = nullptr;
}

void TpBrushTablet::setArrowTooltips(const qoString::IString& expanded, const qoString::IString& collapsed)
{
    m_expandedTooltip = expanded;
    m_collapsedTooltip = collapsed;
}

bool TpBrushTablet::setActive(bool active)
{
    const bool previous = m_active;
    // The former state is returned, so a caller can tell whether anything changed.
    m_active = active;
    return previous;
}

qo::Reference<ilVQMemoryImg> TpBrushTablet::loadImage(const qoString::IString& name, int scale)
{
    qoResourceManager* resources = qoResourceManager::makeMeTheOne();
    if (!resources)
        return nullptr;
    if (scale != 1) {
        // The name is changed on a copy, because the plain name is still needed when the larger
        // picture cannot be loaded.
        qoString::IString doubled = name;
        updateImageName(kHighResolution, doubled);
        // A name without an extension is asked for as it is.
        if (std::wcschr(name.asWChar(), L'.'))
            if (qo::Reference<ilVQMemoryImg> image = resources->loadImage(doubled, true))
                return image;
    }
    return resources->loadImage(name, true);
}

qo::Reference<ilVQMemoryImg> TpBrushTablet::generateArrowBackGround(int width, ilVQMemoryImg* source)
{
    // The copy below moves 4 bytes a pixel, so another channel count is refused. Callers get null
    // and must be ready to draw without a strip.
    if (!source || width <= 0 || source->getSize().c != 4)
        return nullptr;
    const int height = source->getSize().y;
    qo::Reference<ilVQMemoryImg> strip(new ilVQMemoryImg(ilSize(width, height, 1, 4), ilUChar, ilInterleaved));
    const unsigned char* from = source->getData();
    unsigned char* to = strip->getData();
    // Row r takes the r-th pixel in memory order, whatever the source's width.
    for (int r = 0; r < height; ++r)
        for (int x = 0; x < width; ++x)
            std::memcpy(to + (static_cast<size_t>(r) * width + x) * 4, from + static_cast<size_t>(r) * 4, 4);
    return strip;
}

void TpBrushTablet::loadImages()
{
    const int s = m_viewScale;
    // m_loadedScale starts at 0, so the first call at a real scale loads everything. Later calls
    // at the same scale fill in just what is null.
    const bool rescaled = s != m_loadedScale;
    if (rescaled || !m_arrowDownImages[0]) {
        auto load = [s](const wchar_t* name) { return loadImage(qoString::IString(name), s); };
        m_arrowDownImages[0] = load(L"palette_arrowDown.png");
        m_arrowDownImages[1] = load(L"palette_arrowDown_over.png");
        // States 0 and 2 share one picture, so three files serve the four states of an arrow.
        m_arrowDownImages[2] = m_arrowDownImages[0];
        m_arrowDownImages[3] = load(L"palette_arrowDown_disabled.png");
        m_arrowUpImages[0] = load(L"palette_arrowUp.png");
        m_arrowUpImages[1] = load(L"palette_arrowUp_over.png");
        m_arrowUpImages[2] = m_arrowUpImages[0];
        m_arrowUpImages[3] = load(L"palette_arrowUp_disabled.png");
    }
    // A tablet from the default constructor has -1 columns and gets no label, since its width
    // would not be positive.
    if ((rescaled || !m_nameImage) && m_columns > 0)
        m_nameImage = createStringImage(m_name, m_columns * (m_cellWidth + ICON_SPACING) * s,
                                        PaintColor(10 / 255.0f, 10 / 255.0f, 10 / 255.0f, 1), 9.0f * s, 17.0f * s,
                                        qoString::IString(L"Microsoft Sans Serif"), false, false);
    if ((rescaled || !m_background) && !m_backgroundName.isEmpty())
        if (qo::Reference<ilVQMemoryImg> source = loadImage(m_backgroundName, s))
            m_background = generateArrowBackGround(contentWidth() * s, source.get());
    if ((rescaled || !m_activeBackground) && !m_activeBackgroundName.isEmpty())
        if (qo::Reference<ilVQMemoryImg> source = loadImage(m_activeBackgroundName, s))
            m_activeBackground = generateArrowBackGround(contentWidth() * s, source.get());
    // Arrow overlays were made from the earlier pictures. After a change of scale _initArrows()
    // has to run again to hand them the new ones.
    m_loadedScale = s;
}

qoString::IString TpBrushTablet::fitText(TpDrawImage& label, const qoString::IString& text, int width, float size,
                                         const PaintColor& colour, const qoString::IString& font, bool bold,
                                         float* measured)
{
    auto measure = [&](const std::wstring& t, bool traits) {
        TpDrawImage::Rect box;
        if (traits)
            label.TextWithTraits(qoString::IString(t.c_str()), 2, 6, size, &colour, TpDrawImage::kAlignLeft, &font,
                                 &box, bold, false, false, false, 0);
        else
            label.Text(qoString::IString(t.c_str()), 2, 6, size, &colour, TpDrawImage::kAlignLeft, &font, &box);
        return box.width;
    };
    std::wstring shown(text.asWChar());
    float m = measure(shown, true);
    if (m > width) {
        // A first cut in proportion to the excess: 20 letters measuring 200 in a width of 100 keep
        // 20 * 100 / 200 - 1 = 9, then get the dots. Very narrow widths would give -1, hence the
        // limit at 0.
        const int keep = static_cast<int>(shown.size() * width / m) - 1;
        shown = shown.substr(0, static_cast<size_t>(std::max(keep, 0))) + L"...";
    }
    // Measured again without traits, which is the way createStringImage() draws the text, so the
    // final fit is judged on the drawn form.
    m = measure(shown, false);
    while (m > width && shown != L"...") {
        // Four characters go and three dots come back, so a round costs one letter of an already
        // cut text. The loop ends at "..." at the latest, even if that is still too wide.
        shown = shown.substr(0, shown.size() > 4 ? shown.size() - 4 : 0) + L"...";
        m = measure(shown, false);
    }
    if (measured)
        *measured = m;
    return qoString::IString(shown.c_str());
}

qo::Reference<TpDrawImage> TpBrushTablet::createStringImage(const qoString::IString& text, int width,
                                                            const PaintColor& colour, float fontSize, float height,
                                                            const qoString::IString& font, bool bold, bool centre)
{
    qo::Reference<TpDrawImage> label = TpDrawImage::Create(width, static_cast<int>(height));
    if (!label)
        return nullptr;
    const float size = fontSize * 1.2222222f;
    // fitText() measures on this same label, so drawing has to be begun before it is called.
    label->BeginDrawing();
    float m = 0;
    const qoString::IString shown = fitText(*label, text, width, size, colour, font, bold, &m);
    // Centred text of 60 in a width of 100 starts at 20 + 2 = 22. Text that fills the width starts
    // at 2, as uncentred text does.
    const float x = m < width && centre ? (width - m) * 0.5f + 2 : 2;
    label->Text(shown, x, 6, size, &colour, TpDrawImage::kAlignLeft, &font, nullptr);
    label->EndDrawing();
    return label;
}

void TpBrushTablet::_initArrows(int x, int y, bool centred)
{
    const int w = contentWidth();
    // The pictures must be there first, because the overlays are given plain pointers to them.
    loadImages();
    // For a content width of 115 the arrow starts 50 units from x when centred and 97 when at the
    // right. renderArrows() repeats these sums, so both places must be changed together.
    const int ax = centred ? x + (w - 15) / 2 : x + w - 16 - MARGIN_HORIZONTAL;
    const int ay = y - 14;
    auto make = [&](unsigned int id, qo::Reference<ilVQMemoryImg>* images) {
        auto arrow = std::make_unique<TpBrushIconOverlay>(id, ax, ay, images[0].get(), images[1].get(),
                                                          images[2].get(), images[3].get(), 1);
        arrow->SetOwner__(this);
        return arrow;
    };
    // Two ids go to one index, so tablets with different indexes do not share any: index 3 has
    // 0xFFFFD6 for down and 0xFFFFD7 for up. Assigning destroys the former arrow, and pointers to
    // it end here.
    m_arrowDown = make(kArrowDownId + 2 * m_index, m_arrowDownImages);
    m_arrowUp = make(kArrowDownId + 1 + 2 * m_index, m_arrowUpImages);
}

void TpBrushTablet::render(int x, int y, ImageBlender* blender, ilVQMemoryImg* target)
{
    if (!blender || !target)
        return;
    const int s = m_viewScale;
    const int width = target->getSize().x;
    loadImages();
    // The strip spans the whole target, not just the tablet's width, and is painted first so that
    // background, arrow and name lie over it.
    tpFillBox(*blender, target, 0, (y - TITLE_HEIGHT) * s, width, TITLE_HEIGHT * s, kClrLineColor);
    // The active picture is used for a selected or hovered tablet, but falls back to the normal
    // one while none is loaded.
    ilVQMemoryImg* background = (m_active || m_rolledOver) && m_activeBackground ? m_activeBackground.get()
                                                                               : m_background.get();
    tpDrawPicture(*blender, target, 0, (y - TITLE_HEIGHT) * s, background);
    if (hasArrows())
        renderArrows(x, y, blender, target);
    if (!m_expanded || !m_cells)
        return;
    for (int i = 0; i < m_cells->total(); ++i) {
        TpBrushIconOverlay* cell = m_cells->getBrushByIndex(i);
        int cx, cy;
        // The place comes from the x and y passed in, not from the cell's stored position. Picture
        // and hot spots agree only if setPosition() was given the same point.
        getBrushPosition(x, y, i, cx, cy);
        tpDrawPicture(*blender, target, cx * s, cy * s, cell->GetImage(cell->GetState()));
    }
    // The line is one pixel high at any scale and marks the lower edge of the expanded tablet; a
    // collapsed one has returned before this.
    tpFillBox(*blender, target, 0, (y - contentHeight()) * s, width, 1, kClrLineToolbar);
}

void TpBrushTablet::renderArrows(int x, int y, ImageBlender* blender, ilVQMemoryImg* target)
{
    loadImages();
    TpBrushIconOverlay* arrow = getCurrentArrowIcon();
    ilVQMemoryImg* picture = arrow ? arrow->GetImage(arrow->GetState()) : nullptr;
    const int s = m_viewScale;
    // The name starts at the margin from the target's left edge whatever x is, while the arrow
    // moves with x. The centred form shows no name.
    if (m_arrowAlign == kArrowRightNameLeft) {
        tpDrawPicture(*blender, target, (x + contentWidth() - 16 - MARGIN_HORIZONTAL) * s, (y - 14) * s, picture);
        if (!m_nameImage)
            loadImages();
        tpDrawPicture(*blender, target, MARGIN_HORIZONTAL * s, (y - TITLE_HEIGHT) * s, m_nameImage.get());
    } else if (m_arrowAlign == kArrowCentred) {
        // One unit right of the arrow's own place.
        tpDrawPicture(*blender, target, (x + (contentWidth() - 15) / 2 + 1) * s, (y - 14) * s, picture);
    }
}
