/*
 * Gives a popup menu's record its starting borders, separator margins, colours and select icon;
 * init() leaves the width, entry heights and font as they are.
 */
#include "TpPanePopupMenuConfig.h"

TpPanePopupMenuConfig::TpPanePopupMenuConfig()
{
    init();
}

TpPanePopupMenuConfig::~TpPanePopupMenuConfig() = default;

void TpPanePopupMenuConfig::init()
{
    m_borderHeight = 7;
    m_separatorMarginBefore = 2;
    m_separatorMarginAfter = 2;
    m_textColor = qoUI::Color::fromRGBA(0, 0, 0, 255);
    m_backgroundColor = qoUI::Color::fromRGBA(245, 245, 245, 255);
    m_highlightColor = qoUI::Color::fromRGBA(24, 141, 251, 255);
    m_disableTextColor = qoUI::Color::fromRGBA(155, 155, 155, 255);
    m_haveSelectIcon = true;
}
