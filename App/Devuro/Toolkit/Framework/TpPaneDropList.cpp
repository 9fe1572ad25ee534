/*
 * Builds a pressable field from nested layout items and ties it to a popup menu that is made the
 * first time anything asks for it. The menu holds the entries and the activated one; the field
 * only shows a copy of that entry's text. Text sizes and margins are set first, then
 * createTextItem builds the items from them. A press opens the menu, and a pick comes back through
 * the menu's signal to updateText, which refreshes the field and passes the index on.
 */
#include "TpPaneDropList.h"

#include <cmath>

#include "TpPaneGenericItemRep.h"
#include "TpPaneUtil.h"
#include "TpPanTextItem.h"
#include "TpPane.h"
#include "TpPanePopupMenu.h"
#include "qoRTBFunction.h"
#include "qoUIGenericLayoutItemRep.h"
#include "qoUIMouseEvent.h"
#include "qoUIWindow.h"

TpPaneDropList::TpPaneDropList(const qoString::CString& name, qoUI::Window* window)
    : WindowLayout(name, kHorizontal),
      m_window(window),
      m_textColor(qoUI::Color::fromRGBA(1, 1, 1, 255)),
      m_borderColor(qoUI::Color::fromRGBA(1, 1, 1, 255)),
      m_backgroundColor(qoUI::Color::fromRGBA(0, 0, 0, 0))
{
    // The same size as the defaults of m_textWidth and m_textHeight. Their setters only store a
    // number, so they do not resize the list itself.
    setSize(148, 23);
    setHitable(true);
}

TpPaneDropList::~TpPaneDropList() = default;

TpPanePopupMenu* TpPaneDropList::popupMenu()
{
    if (!m_popupMenu) {
        m_popupMenu = new TpPanePopupMenu(m_window);
        m_popupMenu->sigActivated.addCallback(
            new qoRTB::FunctionArgMember<int, TpPaneDropList>(this, &TpPaneDropList::updateText), signalClient());
    }
    return m_popupMenu.get();
}

TpPanTextItem* TpPaneDropList::createTextItem()
{
    if (m_textItem)
        return m_textItem.get();
    // A rep of this kind that is already set is kept, so a caller can choose its own frame images
    // before this call.
    if (!TpPaneGenericItemRep::asMe(itemRep()))
        setItemRep(new TpPaneGenericItemRep("DropListBorderRep", qoString::IString(L"drop_list_normal.png"),
                                            qoString::IString(L"drop_list_over.png"),
                                            qoString::IString(L"drop_list_over.png"), qoString::IString()));
    qo::Reference<qoUI::WindowLayout> container(new qoUI::WindowLayout("TextContainer", kHorizontal));
    // With the default 148 by 23 the container is 144 by 19, which leaves 2 points of frame on
    // each side. Container and text are not hitable, so that a press on them counts as a hit on
    // the list, as onMouseEvent requires.
    container->setPos(2, 2)->setSize(m_textWidth - 4, m_textHeight - 4)->setHitable(false);
    qo::Reference<qoUI::GenericLayoutItemRep> background(new qoUI::GenericLayoutItemRep("DropListBackgroundRep"));
    background->setColors(m_backgroundColor.get(), m_backgroundColor.get(), m_backgroundColor.get(),
                          m_backgroundColor.get());
    container->setItemRep(background.get());
    addItem(container.get());
    m_textItem = new TpPanTextItem("DropListText");
    m_textItem->setPos(m_textLeftMargin, m_textBottomMargin)
        ->setSize(m_textWidth - 6, m_textHeight - 6)
        ->setHitable(false);
    container->addItem(m_textItem.get());
    return m_textItem.get();
}

void TpPaneDropList::showText(const qoString::IString& text)
{
    // Before createTextItem there is nowhere to show text; callers still update the menu and send
    // their signal.
    if (!m_textItem)
        return;
    qo::Reference<qoUI::Color> disabled = qoUI::Color::fromRGBA(0, 0, 0, 100);
    m_textItem->setTextWithTraits(text, float(m_fontSize), m_fontName,
                                  m_disabled ? disabled.get() : m_textColor.get(), TpPanTextItemRep::kAlignCentre,
                                  false, false, false, false, 0);
}

void TpPaneDropList::addTextToList(const qoString::IString& text)
{
    popupMenu()->addText(text);
}

void TpPaneDropList::addSeparatorToList()
{
    popupMenu()->addSeparator();
}

void TpPaneDropList::setTextItemVisible(int index, bool visible)
{
    popupMenu()->setTextItemVisible(index, visible);
}

void TpPaneDropList::setSeparatorItemVisible(int index, bool visible)
{
    popupMenu()->setSeparatorItemVisible(index, visible);
}

void TpPaneDropList::setListWidth(int width)
{
    popupMenu()->setWidth(width);
}

void TpPaneDropList::setListTextHeight(int height)
{
    popupMenu()->setTextHeight(height);
}

void TpPaneDropList::setListSeparatorHeight(int height)
{
    popupMenu()->setSeparatorHeight(height);
}

void TpPaneDropList::setListFontSize(int size)
{
    popupMenu()->setFontSize(size);
}

void TpPaneDropList::setListFontName(const qoString::IString& name)
{
    popupMenu()->setFontName(name);
}

void TpPaneDropList::setListTextColor(qo::Reference<qoUI::Color>& color)
{
    popupMenu()->setTextColor(color);
}

void TpPaneDropList::setActiveIndex(int index)
{
    popupMenu()->setActiveIndex(index);
}

void TpPaneDropList::updateText(int index)
{
    TpPanePopupMenu* menu = popupMenu();
    // Called from the menu's own signal, so the entry to show is already the activated one and its
    // text is read before index is stored.
    showText(menu->activatedText());
    menu->setActiveIndex(index);
    // Only a TpPane can redraw a single item; in another kind of window the redraw is skipped, but
    // the index is still reported.
    if (auto* pane = dynamic_cast<TpPane*>(m_window))
        pane->updateItem(this, true, false);
    sigSelection.send(index);
}

void TpPaneDropList::updateTextWithoutSendSig(int index)
{
    TpPanePopupMenu* menu = popupMenu();
    // The reverse order of updateText: no pick has happened here, so index must be stored first
    // for activatedText to give its entry.
    menu->setActiveIndex(index);
    showText(menu->activatedText());
}

void TpPaneDropList::setDisabled(bool disabled)
{
    m_disabled = disabled;
    setHitable(!disabled);
    if (qoUI::WindowLayoutItemRep* rep = itemRep())
        rep->setDisabled(disabled);
    // Shown again because showText picks the colour from m_disabled, which must therefore be set
    // before this.
    showText(popupMenu()->activatedText());
}

bool TpPaneDropList::onMouseEvent(qoUI::MouseEvent& event)
{
    // The hit test is made only when the event has a valid local position. Past it, events other
    // than a press are consumed without effect.
    if (event.isLocalPosValid() && hitMe(event) != this)
        return false;
    if (!event.isButtonPress())
        return true;
    TpPanePopupMenu* menu = popupMenu();
    if (menu->isVisible()) {
        menu->hide();
        return true;
    }
    qoUI::Rectangle region;
    if (!m_window || !TpPaneUtil::itemRegion(m_window, this, region))
        return true;
    const qoUI::Rectangle frame = m_window->getFrame();
    const int h = menu->height();
    // Screen coordinates grow upward, so the field's top edge is its y plus its height, and the
    // menu's lower edge lies h below that. With frame y 100, region y 40, height 23 and h 120, top
    // is 163 and y is 43. If the work area starts at 50, y becomes 140, the field's lower edge,
    // and the menu extends up from there.
    const double top = frame.y() + region.y() + region.height();
    int y = int(std::lround(top - h));
    // Upward when the menu would reach below the work area of the pane's
    // own screen, which need not start at 0.
    qoUI::Rectangle work;
    if (m_window->getWorkScreenFrame(work) && y < work.y())
        y = int(std::lround(frame.y() + region.y()));
    const int x = int(std::lround(frame.x() + region.x()));
    menu->popup(x, y);
    return true;
}
