/*
 * Draws the resize mark and tells whether a point lies in a corner; the resizing itself is done by
 * the window that filters this bar's mouse events. The mark is kept as a pixmap, which is made
 * anew on the next paint after a scale change.
 */
#include "TpQVerticalWindowResizeGrip.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QStylePainter>

#include "TpQHDModeScope.h"
#include "TpQScaleFactorChangedEvent.h"
#include "TpQt.h"

namespace {

// A missing area holds nothing, so a bar made without corners answers false on both sides. An area
// 35 wide at x 100 holds 100 to 134.
bool holds(const QWidget* area, const QPoint& globalPos)
{
    return area && QRect(area->mapToGlobal(QPoint(0, 0)), area->size()).contains(globalPos);
}

} // namespace

TpQVerticalWindowResizeGrip::TpQVerticalWindowResizeGrip(int height, bool withCorners, QWidget* parent)
    : QFrame(parent),
      m_layout(new QHBoxLayout(this)),
      m_rep(new TpQIconRep(qoString::CString(""), qoString::IString(L"window_resize.png"), qoString::IString(),
                           qoString::IString(), qoString::IString()))
{
    setObjectName("VerticalWindowResizeGrip");
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFixedHeight(height);
    setCursor(Qt::SizeVerCursor);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    // The corners are child widgets so that each can have its own diagonal cursor. They leave
    // mouse events unhandled, so Qt passes these on to the bar, where the window's event filter
    // sees them.
    if (withCorners) {
        m_leftCorner = new QWidget(this);
        m_leftCorner->setFixedSize(kCornerWidth, height);
        m_leftCorner->setCursor(Qt::SizeBDiagCursor);
        m_rightCorner = new QWidget(this);
        m_rightCorner->setFixedSize(kCornerWidth, height);
        m_rightCorner->setCursor(Qt::SizeFDiagCursor);
        m_layout->addWidget(m_leftCorner, 0, Qt::AlignLeft);
        m_layout->addStretch(1);
        m_layout->addWidget(m_rightCorner, 0, Qt::AlignRight);
    }
}

TpQVerticalWindowResizeGrip::~TpQVerticalWindowResizeGrip() = default;

bool TpQVerticalWindowResizeGrip::isHLeftResizeGrip(const QPoint& globalPos) const
{
    return holds(m_leftCorner, globalPos);
}

bool TpQVerticalWindowResizeGrip::isHRightResizeGrip(const QPoint& globalPos) const
{
    return holds(m_rightCorner, globalPos);
}

bool TpQVerticalWindowResizeGrip::event(QEvent* event)
{
    if (event->type() == TpQScaleFactorChangedEvent::type())
        m_rep->reset();
    return QFrame::event(event);
}

void TpQVerticalWindowResizeGrip::initPixmap()
{
    TpQHDModeScope density(this);
    m_pixmap = TpQt::asQPixmap(m_rep.get(), qoUI::WindowLayoutItemRep::kNormal);
    // Without the ratio Qt would take each pixel for a point, and the mark would come out twice as
    // large at ratio 2.
    m_pixmap.setDevicePixelRatio(devicePixelRatioF());
    m_rep->resetDirty();
}

void TpQVerticalWindowResizeGrip::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    if (m_rep->isDirty())
        initPixmap();
    // Centred, then one lower: a bar of 200 by 15 gives x 85 and y 2.
    const QRect area((width() - 30) / 2, (height() - 13) / 2 + 1, 30, 13);
    style()->drawItemPixmap(&painter, area, Qt::AlignCenter, m_pixmap);
}
