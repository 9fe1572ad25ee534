#pragma once

#include <QIcon>
#include <QTabBar>

#include "TpQIconRep.h"
#include "qoReference.h"

// A bar of two tabs, a left and a right one, drawn from images: each tab that
// is not current in its own image (hover look under the pointer), then the
// current one pressed across the whole bar.
class TpQTabBar : public QTabBar
{
    Q_OBJECT
public:
    static constexpr int kTabWidth = 155;
    static constexpr int kTabHeight = 31;
    static const QColor kTextColour;
    static const QColor kCurrentTextColour;

    explicit TpQTabBar(QWidget* parent = nullptr);
    ~TpQTabBar() override;

protected:
    bool event(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    QSize tabSizeHint(int index) const override;

private:
    // The slot in which tab index's text is centred.
    QRect textSlot(int index) const;

    qo::Reference<TpQIconRep> m_leftRep;
    qo::Reference<TpQIconRep> m_rightRep;
    QIcon m_leftIcon;
    QIcon m_rightIcon;
    int m_hoveredTab = -1;
};
