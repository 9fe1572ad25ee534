#pragma once

#include <QTabBar>
#include <QTabWidget>

class QMouseEvent;

// The preferences dialog's tab bar: a click on another tab is refused while
// the current page's fields are invalid (the page has shown why).
class TpQPreferencesTabBar : public QTabBar
{
    Q_OBJECT

public:
    explicit TpQPreferencesTabBar(QTabWidget* tabs);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QTabWidget* m_tabs; // the owner
};

// The preferences dialog's pages, under the vetoing tab bar.
class TpQPreferencesTabWidget : public QTabWidget
{
    Q_OBJECT

public:
    explicit TpQPreferencesTabWidget(QWidget* parent);
};
