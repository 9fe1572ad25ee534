#pragma once

#include <QPushButton>

#include "TpQIconRep.h"
#include "qoReference.h"

// A flat push button drawn from a rep's images: pressed over hover over
// normal.  Its icon is built at the first paint and again at the first paint
// after a change of display scale.
class TpQIconButton : public QPushButton
{
    Q_OBJECT
public:
    explicit TpQIconButton(QWidget* parent = nullptr);
    ~TpQIconButton() override;

    // The icon follows at the next paint when the new rep is dirty.
    void setRep(qo::Reference<TpQIconRep> rep);
    void initIcons();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    qo::Reference<TpQIconRep> m_rep;
    bool m_hovered = false;
    bool m_pressed = false;
};
