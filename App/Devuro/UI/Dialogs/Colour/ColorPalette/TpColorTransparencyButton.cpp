/*
 * Draws one picture for all four states of the button and turns releases over it into signals.
 * Loading builds the toggle mask, a colour layer made from it and the background; setting a colour
 * refills that layer and lays it over the background. A reload alone leaves the shown picture as
 * it was, so updateImage has to follow it.
 */
#include "TpColorTransparencyButton.h"

#include "TpImageUtil.h"
#include "TpPaletteImages.h"
#include "ilVQMemoryImg.h"
#include "qoUIGenericLayoutItemRep.h"
#include "qoUIMouseEvent.h"

TpColorTransparencyButton::TpColorTransparencyButton(unsigned int id, const qoString::CString& name)
    : qoUI::WindowLayoutItem(name), m_id(id), m_rep(new qoUI::GenericLayoutItemRep(name))
{
    loadImage();
    ilVQMemoryImg* bg = m_background.get();
    m_rep->setImages(bg, bg, bg, bg);
    setItemRep(m_rep.get());
}

TpColorTransparencyButton::~TpColorTransparencyButton() = default;

void TpColorTransparencyButton::loadImage()
{
    const qo::Reference<ilVQMemoryImg> toggle = TpPaletteImages::load(L"Regulator_transparency_colorToggle_mask.png");
    m_toggleMask = toggle ? TpImageUtil::createMask(toggle.get()) : nullptr;
    m_colorLayer = TpImageUtil::createImageBasedMask(m_toggleMask.get());
    m_background = TpPaletteImages::load(L"Regulator_transparency_bkg.png");
}

bool TpColorTransparencyButton::setColor(const PaintColor& colour, bool force)
{
    if (colour == m_color && !force)
        return false;
    // Kept even when there is no layer to draw on, so that color() and a later forced redraw have
    // it.
    m_color = colour;
    if (!m_colorLayer)
        return true;
    // The fill comes first; the mask then cuts the fresh colour to the toggle's shape.
    TpImageUtil::fillColorToImage(m_colorLayer.get(), m_color);
    TpImageUtil::applyMaskToImage(m_toggleMask.get(), m_colorLayer.get());
    qo::Reference<ilVQMemoryImg> picture = m_colorLayer;
    if (m_background)
        if (qo::Reference<ilVQMemoryImg> over = TpImageUtil::applyBackgroundToImage(m_background.get(), picture.get()))
            picture = over;
    ilVQMemoryImg* p = picture.get();
    m_rep->setImages(p, p, p, p);
    return true;
}

bool TpColorTransparencyButton::onMouseEvent(qoUI::MouseEvent& event)
{
    if (hitMe(event) != this)
        return false;
    // A press is taken as well but sends nothing.
    if (event.isButtonRelease()) {
        if (event.isDoubleClick())
            doubleClicked.send(m_id);
        else
            clicked.send(m_id);
    }
    return true;
}
