#include "TpQToggleButton.h"

#include <QPainter>

#include "TpQPixmapDrawing.h"
#include "TpQScaleFactorChangedEvent.h"

TpQToggleButton::TpQToggleButton(QWidget* parent) : QPushButton(parent)
{
    setFlat(true);
}

TpQToggleButton::~TpQToggleButton() = default;

void TpQToggleButton::setRep(qo::Reference<TpQIconRep> rep)
{
    m_rep = std::move(rep);
}

void TpQToggleButton::setPressed(bool pressed)
{
    m_pressed = pressed;
    update();
}

bool TpQToggleButton::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::Leave:
        m_hovered = event->type() == QEvent::Enter;
        update();
        break;
    case QEvent::MouseButtonPress:
        m_pressed = !m_pressed;
        break;
    default:
        if (event->type() == TpQScaleFactorChangedEvent::type() && m_rep) {
            m_rep->reset();
            update();
        }
        break;
    }
    return QPushButton::event(event);
}

void TpQToggleButton::paintEvent(QPaintEvent*)
{
    if (m_rep && m_rep->isDirty())
        setIcon(m_rep->buildIcon(this));
    QPainter painter(this);
    const QIcon::Mode mode = m_pressed ? QIcon::Selected : m_hovered ? QIcon::Active : QIcon::Normal;
    TpQPixmapDrawing::drawIconCentred(painter, *this, icon(), rect(), mode);
}
