/*
 * Puts a TpQTabBar in place before any tab is added, as QTabWidget requires.
 */
#include "TpQTabWidget.h"

#include "TpQTabBar.h"

TpQTabWidget::TpQTabWidget(QWidget* parent) : QTabWidget(parent)
{
    setTabBar(new TpQTabBar(this));
}

TpQTabWidget::~TpQTabWidget() = default;
