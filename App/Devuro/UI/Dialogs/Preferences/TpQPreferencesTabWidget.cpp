/*
 * Puts the current page's validateInput ahead of the tab bar's own mouse handling; a press on the
 * tab already shown is checked too.
 */
#include "TpQPreferencesTabWidget.h"

#include <QMouseEvent>

#include "TpQPreferencesTab.h"

TpQPreferencesTabBar::TpQPreferencesTabBar(QTabWidget* tabs) : QTabBar(tabs), m_tabs(tabs) {}

void TpQPreferencesTabBar::mousePressEvent(QMouseEvent* event)
{
    auto* page = qobject_cast<TpQPreferencesTab*>(m_tabs->currentWidget());
    // Without a current preferences page there is nothing to check, and the press goes through.
    if (page && !page->validateInput()) {
        event->accept();
        return;
    }
    QTabBar::mousePressEvent(event);
}

TpQPreferencesTabWidget::TpQPreferencesTabWidget(QWidget* parent) : QTabWidget(parent)
{
    setTabBar(new TpQPreferencesTabBar(this));
}
