/*
 * Joins a chip's number to the rep that draws it. The item has no highlight flag of its own: the
 * rep's pressed state is the highlight, so the two cannot disagree, and setting it is what selects
 * the picture drawn.
 */
#include "TpColorChipItem.h"

#include <string>

#include "TpColorChipItemRep.h"

TpColorChipItem::TpColorChipItem(const qoString::CString& name, int chip)
    : qoUI::WindowLayoutItem(name),
      m_chip(chip),
      m_rep(new TpColorChipItemRep(qoString::CString(("ColorChip.Item" + std::to_string(chip) + ".Rep").c_str())))
{
    m_rep->setState(qoUI::WindowLayoutItemRep::kNormal);
    setItemRep(m_rep.get());
}

TpColorChipItem::~TpColorChipItem() = default;

void TpColorChipItem::setImages(const qoString::IString& background, const qoString::IString& highlight,
                                const qoString::IString& mask, const qoString::IString& shadow)
{
    m_rep->setImageNames(background, highlight, mask, shadow);
}

void TpColorChipItem::setChipImage(const qo::Reference<ilVQMemoryImg>& image)
{
    m_rep->refreshStateImages(image);
}

bool TpColorChipItem::setHightLight(bool on)
{
    const qoUI::WindowLayoutItemRep::EState wanted = on ? qoUI::WindowLayoutItemRep::kPressed
                                                        : qoUI::WindowLayoutItemRep::kNormal;
    // An unchanged state is reported as false, so a caller can tell that no redraw is due.
    if (m_rep->state() == wanted)
        return false;
    m_rep->setState(wanted);
    return true;
}

bool TpColorChipItem::isHighlighted() const
{
    return m_rep->state() == qoUI::WindowLayoutItemRep::kPressed;
}
