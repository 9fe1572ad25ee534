#pragma once

#include <QPushButton>

#include "TpQIconRep.h"
#include "qoReference.h"

// A flat push button drawn from a rep's images: the pressed image while
// pressed, else the hover image under the pointer, else the normal one.  Its
// icon is built at the first paint and again at the first paint after a
// change of display scale.  What a press means is the subclass's.
class TpQRepButton : public QPushButton
{
    Q_OBJECT
public:
    explicit TpQRepButton(QWidget* parent = nullptr);
    ~TpQRepButton() override;

    // The icon follows at the next paint when the new rep is dirty.
    void setRep(qo::Reference<TpQIconRep> rep);
    // Builds the icon from the rep at the button's density.
    void initIcons();
    bool isPressed() const { return m_pressed; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // A mouse button went down (press) or up, before the button's handling.
    virtual void onMouseButton(bool press) = 0;
    void setPressedLook(bool pressed) { m_pressed = pressed; }

private:
    qo::Reference<TpQIconRep> m_rep;
    bool m_hovered = false;
    bool m_pressed = false;
};
