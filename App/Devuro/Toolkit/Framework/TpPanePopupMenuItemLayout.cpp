#include "TpPanePopupMenuItemLayout.h"

#include <string>

#include "TpPaneGenericItemRep.h"
#include "TpPanTextItem.h"
#include "TpPanePopupMenuItem.h"
#include "qoRTBFunction.h"
#include "qoUIMouseEvent.h"

namespace {

qoString::CString numbered(const char* prefix, int id)
{
    return qoString::CString((prefix + std::to_string(id)).c_str());
}

} // namespace

TpPanePopupMenuItemLayout::TpPanePopupMenuItemLayout(const qoString::CString& name, TpPanePopupMenuItem* item)
    : WindowLayout(name, kHorizontal), m_item(item)
{
}

TpPanePopupMenuItemLayout::~TpPanePopupMenuItemLayout() = default;

bool TpPanePopupMenuItemLayout::onMouseEvent(qoUI::MouseEvent&)
{
    return true;
}

int TpPanePopupMenuItemLayout::id() const
{
    return m_item ? m_item->id() : -1;
}

TpPanePopupMenuSeparatorItemLayout::TpPanePopupMenuSeparatorItemLayout(const qoString::CString& name,
                                                                       TpPanePopupMenuItem* item)
    : TpPanePopupMenuItemLayout(name, item)
{
}

TpPanePopupMenuSeparatorItemLayout::~TpPanePopupMenuSeparatorItemLayout() = default;

bool TpPanePopupMenuSeparatorItemLayout::onMouseEvent(qoUI::MouseEvent&)
{
    return true;
}

TpPanePopupMenuTextItemLayout::TpPanePopupMenuTextItemLayout(const qoString::CString& name,
                                                             TpPanePopupMenuItem* item, int width, int height,
                                                             float fontSize, qoString::IString fontName,
                                                             qo::Reference<qoUI::Color> textColor,
                                                             qo::Reference<qoUI::Color> disabledColor,
                                                             bool haveSelectIcon)
    : TpPanePopupMenuItemLayout(name, item),
      m_fontSize(fontSize),
      m_fontName(std::move(fontName)),
      m_textColor(std::move(textColor)),
      m_disabledColor(std::move(disabledColor)),
      m_haveSelectIcon(haveSelectIcon)
{
    init(width, height);
}

TpPanePopupMenuTextItemLayout::~TpPanePopupMenuTextItemLayout() = default;

void TpPanePopupMenuTextItemLayout::init(int width, int height)
{
    setHitable(true);
    setPlacementKind(kHorizontal);
    m_selectIcon = new qoUI::WindowLayoutItem("ContentRightBorder");
    m_selectIcon->setPos(10, (height - 5) / 2)->setSize(5, 5);
    qo::Reference<TpPaneGenericItemRep> iconRep(new TpPaneGenericItemRep(
        "ContentRightBorderRep", qoString::IString(L"menu_selected_normal.png"),
        qoString::IString(L"menu_selected_hover.png"), qoString::IString(L"menu_selected_normal.png"),
        qoString::IString(L"menu_selected_normal.png")));
    iconRep->setState(qoUI::WindowLayoutItemRep::kNormal);
    m_selectIcon->setItemRep(iconRep.get());
    m_selectIcon->setVisible(false)->setHitable(false);
    addItem(m_selectIcon.get());

    m_textItem = new TpPanTextItem(numbered("TextContent", id()));
    m_textItem->setPos(20, 0)->setMargin(10, 0, 0, 0)->setSize(width, height)->setHitable(false);
    addItem(m_textItem.get());
    drawText(m_textColor.get());
    setSize(width, height);
    if (item())
        item()->sigSelection.addCallback(
            new qoRTB::FunctionArgMember<bool, TpPanePopupMenuTextItemLayout>(
                this, &TpPanePopupMenuTextItemLayout::updateActiveItem),
            signalClient());
}

void TpPanePopupMenuTextItemLayout::drawText(qoUI::Color* colour)
{
    auto* entry = dynamic_cast<TpPanePopupMenuTextItem*>(item());
    const qoString::IString text = entry ? entry->text() : qoString::IString();
    m_textItem->setTextWithTraits(text, m_fontSize, m_fontName, colour, TpPanTextItemRep::kAlignLeft, false, false,
                                  false, false, 0);
}

qoUI::Color* TpPanePopupMenuTextItemLayout::restingColour() const
{
    return m_disabled ? m_disabledColor.get() : m_textColor.get();
}

bool TpPanePopupMenuTextItemLayout::onMouseEvent(qoUI::MouseEvent& event)
{
    sigHighlight.send(id());
    drawText(qoUI::Color::fromRGBA(255, 255, 255, 255).get());
    m_selectIcon->itemRep()->setState(qoUI::WindowLayoutItemRep::kOver);
    if (event.isButtonDown()) {
        sigPressed.send(id());
    } else if (event.isFinalRelease()) {
        sigActivate.send(id());
        drawText(restingColour());
        m_selectIcon->itemRep()->setState(qoUI::WindowLayoutItemRep::kNormal);
    }
    return true;
}

bool TpPanePopupMenuTextItemLayout::forwardLeave()
{
    sigLeave.send(id());
    drawText(restingColour());
    m_selectIcon->itemRep()->setState(qoUI::WindowLayoutItemRep::kNormal);
    return true;
}

void TpPanePopupMenuTextItemLayout::updateActiveItem(bool active)
{
    if (m_haveSelectIcon && m_selectIcon->isVisible() != active)
        m_selectIcon->setVisible(active);
}

void TpPanePopupMenuTextItemLayout::setSelectIconVisible(bool visible)
{
    if (!m_haveSelectIcon)
        return;
    m_selectIcon->setVisible(visible);
    m_selectIcon->itemRep()->setState(qoUI::WindowLayoutItemRep::kNormal);
}

void TpPanePopupMenuTextItemLayout::setDisable(bool disabled)
{
    setHitable(!disabled);
    m_disabled = disabled;
    drawText(restingColour());
}

void TpPanePopupMenuTextItemLayout::setText(const qoString::IString& text)
{
    if (auto* entry = dynamic_cast<TpPanePopupMenuTextItem*>(item()))
        entry->setText(text);
    drawText(restingColour());
}
