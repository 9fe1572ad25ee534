#include "TpPanePopupMenuItem.h"

TpPanePopupMenuItem::TpPanePopupMenuItem() = default;

TpPanePopupMenuItem::~TpPanePopupMenuItem() = default;

TpPanePopupMenuTextItem::TpPanePopupMenuTextItem(const qoString::IString& text) : m_text(text)
{
}

TpPanePopupMenuTextItem::~TpPanePopupMenuTextItem() = default;

TpPanePopupMenuSeparatorItem::TpPanePopupMenuSeparatorItem() = default;

TpPanePopupMenuSeparatorItem::~TpPanePopupMenuSeparatorItem() = default;
