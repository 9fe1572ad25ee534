#include "TpQIconButton.h"

#include <QStylePainter>

#include "TpQPixmapDrawing.h"
#include "TpQScaleFactorChangedEvent.h"

TpQIconButton::TpQIconButton(QWidget* parent) : QPushButton(parent)
{
    setFlat(true);
}

TpQIconButton::~TpQIconButton() = default;

void TpQIconButton::setRep(qo::Reference<TpQIconRep> rep)
{
    m_rep = std::move(rep);
}

void TpQIconButton::initIcons()
{
    if (!m_rep)
        return;
    const QIcon built = m_rep->buildIcon(this);
    if (!built.isNull())
        setIcon(built);
}

bool TpQIconButton::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::Leave:
        m_hovered = event->type() == QEvent::Enter;
        update();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        m_pressed = event->type() == QEvent::MouseButtonPress;
        break;
    default:
        if (event->type() == TpQScaleFactorChangedEvent::type() && m_rep)
            m_rep->reset();
        break;
    }
    return QPushButton::event(event);
}

void TpQIconButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    if (m_rep && m_rep->isDirty())
        initIcons();
    const QIcon::Mode mode = m_pressed ? QIcon::Selected : m_hovered ? QIcon::Active : QIcon::Normal;
    TpQPixmapDrawing::drawIconCentred(painter, *this, icon(), rect(), mode);
}
