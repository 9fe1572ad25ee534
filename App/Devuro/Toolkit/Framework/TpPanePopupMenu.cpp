/*
 * Keeps the entries of a popup menu and leaves their display to a window object made on demand.
 * Entries are stored in the order of adding with ids counted per kind, so a lookup needs both kind
 * and id. Changes to entries go to the window, which applies or queues them, while the look lives
 * in a record, also made on demand, that the window reads through the getters here as it builds
 * its layouts. The window reports back by setting the activated or highlighted index and then
 * calling activated() or highlighted(), which send the stored index to listeners.
 */
#include "TpPanePopupMenu.h"

#include "TpPanePopupMenuConfig.h"
#include "TpPanePopupMenuImpl.h"
#include "TpPanePopupMenuItem.h"

TpPanePopupMenu::TpPanePopupMenu(qoUI::Window* parent) : m_parent(parent)
{
}

TpPanePopupMenu::~TpPanePopupMenu()
{
    // The window may outlive the menu through its platform side: it forgets
    // the menu and goes away.
    if (m_window) {
        // Forgetting comes first, so that an event raised by hiding or closing finds a null menu
        // instead of one being destroyed.
        m_window->forgetMenu();
        m_window->hideWindow();
        m_window->closeWindow();
    }
}

TpPanePopupMenuConfig& TpPanePopupMenu::config()
{
    if (!m_config)
        m_config = new TpPanePopupMenuConfig();
    return *m_config;
}

TpPanePopupMenuImpl* TpPanePopupMenu::window()
{
    if (!m_window)
        m_window = new TpPanePopupMenuImpl(this, m_parent);
    return m_window.get();
}

void TpPanePopupMenu::addText(const qoString::IString& text)
{
    qo::Reference<TpPanePopupMenuItem> item(new TpPanePopupMenuTextItem(text));
    // Texts and separators are numbered apart, from 0: adding text, separator, text gives the text
    // ids 0 and 1 and the separator id 0.
    item->setId(m_textCount++);
    m_items.append(item);
}

void TpPanePopupMenu::addSeparator()
{
    qo::Reference<TpPanePopupMenuItem> item(new TpPanePopupMenuSeparatorItem());
    item->setId(m_separatorCount++);
    m_items.append(item);
}

void TpPanePopupMenu::allItems(qo::vector<qo::Reference<TpPanePopupMenuItem>>& out) const
{
    // Appends to what the caller's vector already holds; it is not cleared first.
    for (const qo::Reference<TpPanePopupMenuItem>& item : m_items)
        out.append(item);
}

TpPanePopupMenuItem* TpPanePopupMenu::entry(bool text, int id) const
{
    for (const qo::Reference<TpPanePopupMenuItem>& item : m_items)
        if ((text ? item->isTextItem() : item->isSeparatorItem()) && item->id() == id)
            return item.get();
    return nullptr;
}

void TpPanePopupMenu::setActiveIndex(int index)
{
    // The index is stored unchecked. One that matches no text entry, such as -1, tells all text
    // entries that they are not selected.
    m_activatedIndex = index;
    for (const qo::Reference<TpPanePopupMenuItem>& item : m_items)
        if (item->isTextItem())
            item->sigSelection.send(item->id() == index);
}

qoString::IString TpPanePopupMenu::activatedText()
{
    if (m_activatedIndex < 0)
        for (const qo::Reference<TpPanePopupMenuItem>& item : m_items)
            if (item->isTextItem()) {
                m_activatedIndex = item->id();
                break;
            }
    return textOf(m_activatedIndex);
}

qoString::IString TpPanePopupMenu::textOf(int id) const
{
    if (m_activatedIndex < 0)
        return qoString::IString();
    // The cast relies on entry(true, id) returning only entries that report themselves as text
    // items.
    auto* text = static_cast<TpPanePopupMenuTextItem*>(entry(true, id));
    return text ? text->text() : qoString::IString();
}

void TpPanePopupMenu::activated()
{
    sigActivated.send(m_activatedIndex);
}

void TpPanePopupMenu::highlighted()
{
    sigHighlighted.send(m_highlightIndex);
}

void TpPanePopupMenu::popup(int x, int y)
{
    window()->popup(x, y);
}

void TpPanePopupMenu::hide()
{
    window()->hide();
}

bool TpPanePopupMenu::isVisible()
{
    // Asking this also makes the window if there is none yet; existingWindow() does not.
    return window()->isVisible();
}

void TpPanePopupMenu::setText(int id, const qoString::IString& text)
{
    window()->setText(id, text);
}

void TpPanePopupMenu::setTextItemVisible(int index, bool visible)
{
    // Ids run without gaps from 0 to the count less one, so past this check entry() finds an item
    // and its result needs no null test.
    if (index < 0 || index >= m_textCount)
        return;
    window()->setTextItemVisible(index, visible);
    // The item keeps its own flag besides the window's layout, because height() counts entries by
    // it.
    entry(true, index)->setVisible(visible);
}

void TpPanePopupMenu::setSeparatorItemVisible(int index, bool visible)
{
    if (index < 0 || index >= m_separatorCount)
        return;
    window()->setSeparatorItemVisible(index, visible);
    entry(false, index)->setVisible(visible);
}

void TpPanePopupMenu::setTextItemDisable(int index, bool disabled)
{
    if (index < 0 || index >= m_textCount)
        return;
    // Unlike visibility, the disabled state is held by the window alone, in its layout or its
    // table of waiting changes.
    window()->setTextItemDisable(index, disabled);
}

int TpPanePopupMenu::width()
{
    return config().m_width;
}

int TpPanePopupMenu::height()
{
    const TpPanePopupMenuConfig& c = config();
    // With borders of 7, two visible texts of 20 and one separator of 1 with margins of 2 and 2,
    // the height is 14 + 40 + 5 = 59. Hidden entries add nothing.
    int h = 2 * c.m_borderHeight;
    for (const qo::Reference<TpPanePopupMenuItem>& item : m_items) {
        if (!item->isVisible())
            continue;
        if (item->isTextItem())
            h += c.m_textHeight;
        else if (item->isSeparatorItem())
            h += c.m_separatorHeight + c.m_separatorMarginBefore + c.m_separatorMarginAfter;
    }
    return h;
}

int TpPanePopupMenu::textHeight()
{
    return config().m_textHeight;
}

int TpPanePopupMenu::separatorHeight()
{
    return config().m_separatorHeight;
}

int TpPanePopupMenu::fontSize()
{
    return config().m_fontSize;
}

qoString::IString TpPanePopupMenu::fontName()
{
    return config().m_fontName;
}

qoUI::Color* TpPanePopupMenu::textColor()
{
    return config().m_textColor.get();
}

qoUI::Color* TpPanePopupMenu::disableTextColor()
{
    return config().m_disableTextColor.get();
}

qoUI::Color* TpPanePopupMenu::backgroundColor()
{
    return config().m_backgroundColor.get();
}

qoUI::Color* TpPanePopupMenu::highlightColor()
{
    return config().m_highlightColor.get();
}

bool TpPanePopupMenu::haveSelectIcon()
{
    return config().m_haveSelectIcon;
}

int TpPanePopupMenu::borderHeight()
{
    return config().m_borderHeight;
}

int TpPanePopupMenu::separatorMarginBefore()
{
    return config().m_separatorMarginBefore;
}

int TpPanePopupMenu::separatorMarginAfter()
{
    return config().m_separatorMarginAfter;
}

void TpPanePopupMenu::setWidth(int width)
{
    config().m_width = width;
}

void TpPanePopupMenu::setTextHeight(int height)
{
    config().m_textHeight = height;
}

void TpPanePopupMenu::setSeparatorHeight(int height)
{
    config().m_separatorHeight = height;
}

void TpPanePopupMenu::setFontSize(int size)
{
    config().m_fontSize = size;
}

void TpPanePopupMenu::setFontName(const qoString::IString& name)
{
    config().m_fontName = name;
}

void TpPanePopupMenu::setTextColor(qo::Reference<qoUI::Color>& color)
{
    config().m_textColor = color;
}

void TpPanePopupMenu::setHaveSelectIcon(bool have)
{
    config().m_haveSelectIcon = have;
}
