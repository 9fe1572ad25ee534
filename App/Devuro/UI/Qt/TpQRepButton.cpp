/*
 * Draws a button from its rep's images and leaves clicking to QPushButton. event() records the
 * hover and resets the rep on a scale change; paintEvent rebuilds the icon if the rep is dirty,
 * then picks the mode from the recorded state.
 */
#include "TpQRepButton.h"

#include <QStylePainter>

#include "TpQPixmapDrawing.h"
#include "TpQScaleFactorChangedEvent.h"

TpQRepButton::TpQRepButton(QWidget* parent) : QPushButton(parent)
{
    setFlat(true);
}

TpQRepButton::~TpQRepButton() = default;

void TpQRepButton::setRep(qo::Reference<TpQIconRep> rep)
{
    m_rep = std::move(rep);
}

void TpQRepButton::initIcons()
{
    if (!m_rep)
        return;
    const QIcon built = m_rep->buildIcon(this);
    // A null result leaves the button with the icon it had.
    if (!built.isNull())
        setIcon(built);
}

bool TpQRepButton::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::Leave:
        m_hovered = event->type() == QEvent::Enter;
        update();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        onMouseButton(event->type() == QEvent::MouseButtonPress);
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

void TpQRepButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    if (m_rep && m_rep->isDirty())
        initIcons();
    // Pressed wins over hovered, as the pointer is usually over a button being pressed.
    const QIcon::Mode mode = m_pressed ? QIcon::Selected : m_hovered ? QIcon::Active : QIcon::Normal;
    TpQPixmapDrawing::drawIconCentred(painter, *this, icon(), rect(), mode);
}
