/*
 * Loads, places and draws the swatch, background and caption of the colourless blender. build()
 * makes all pictures for one scale; the overlay's state, set from outside, picks the swatch's
 * picture and the caption's colour. setPosition() moves the overlay for hit-testing, while
 * render() draws at its own arguments with the same offsets, so the two have to change together.
 */
#include "TpTavixColorlessBar.h"

#include "TpBrushIconOverlay.h"
#include "TpBrushTablet.h"
#include "TpDrawImage.h"
#include "TpTabletDrawing.h"
#include "TpTavixPresets.h"
#include "qoResourceManager.h"

TpTavixColorlessBar::TpTavixColorlessBar(int width, int height, TpBrushTablet* owner, unsigned int colorlessId,
                                         int scale)
    : m_width(width), m_height(height), m_owner(owner), m_colorlessId(colorlessId), m_scale(scale)
{
    build();
}

TpTavixColorlessBar::~TpTavixColorlessBar() = default;

void TpTavixColorlessBar::build()
{
    const int s = m_scale;
    auto load = [s](const wchar_t* name) { return TpBrushTablet::loadImage(qoString::IString(name), s); };
    m_overlay = std::make_unique<TpBrushIconOverlay>(
        m_colorlessId, 0, 0, load(L"tavix_color_0.png").get(), load(L"tavix_color_0_rollover.png").get(),
        load(L"tavix_color_0_pressed.png").get(), load(L"tavix_color_0_disabled.png").get(), 1);
    m_background = load(L"TavixBlenderBG.png");
    qoResourceManager* resources = qoResourceManager::makeMeTheOne();
    const qoString::IString label = resources->localizedString(qoString::IString(TpTavixPresets::sm_colorlessLabel));
    const qoString::IString font(L"Microsoft Sans Serif");
    m_caption = TpBrushTablet::createStringImage(label, 85 * s, PaintColor(0, 0, 0, 1), 8.0f * s, 18.0f * s, font,
                                                 true, false);
    m_disabledCaption = TpBrushTablet::createStringImage(
        label, 85 * s, PaintColor(193 / 255.0f, 192 / 255.0f, 192 / 255.0f, 1), 8.0f * s, 18.0f * s, font, true, false);
}

void TpTavixColorlessBar::setPosition(int x, int y)
{
    m_overlay->SetPosition(x + 4, y + 5);
}

void TpTavixColorlessBar::resetHotSpots(TpToolTipController*)
{
    ilVQMemoryImg* picture = m_overlay->GetImage(m_overlay->GetState());
    if (!m_owner || !picture)
        return;
    // Adds one unit of margin on each side: the origin moves by 1 and the size grows by 2.
    m_owner->addHotSpot(m_overlay->GetId(), m_overlay->m_x - 1, m_overlay->m_y - 1,
                        picture->getSize().x / m_scale + 2, picture->getSize().y / m_scale + 2);
}

bool TpTavixColorlessBar::isColorlessBlenderSelected(int id) const
{
    // The test id > 0 keeps out -1, which as unsigned would equal an m_colorlessId made from a
    // missing preset's -1.
    return id > 0 && m_owner && static_cast<unsigned int>(id) == m_colorlessId;
}

void TpTavixColorlessBar::render(int x, int y, ImageBlender* blender, ilVQMemoryImg* target)
{
    if (!blender || !target)
        return;
    const int s = m_scale;
    tpDrawPicture(*blender, target, 0, y * s, m_background.get());
    ilVQMemoryImg* picture = m_overlay->GetImage(m_overlay->GetState());
    tpDrawPicture(*blender, target, (x + 4) * s, (y + 5) * s, picture);
    if (!picture)
        return;
    const int m = (picture->getSize().y - 18) / (2 * s);
    TpDrawImage* caption =
        m_overlay->GetState() == TpBrushIconOverlay::kDisabled ? m_disabledCaption.get() : m_caption.get();
    // The swatch starts at x + 4, so one 30 units wide ends at x + 34 and the caption begins 14
    // units further, at x + 48.
    tpDrawPicture(*blender, target, (x + picture->getSize().x / s + 18) * s, (y + m + 5) * s, caption);
}

void TpTavixColorlessBar::setViewScale(int scale)
{
    if (scale == m_scale)
        return;
    m_scale = scale;
    // build() replaces the overlay, so its state is carried over by hand. The new overlay stands
    // at 0, 0 until the next setPosition().
    const TpBrushIconOverlay::OOState state = m_overlay->GetState();
    build();
    m_overlay->SetState(state);
}
