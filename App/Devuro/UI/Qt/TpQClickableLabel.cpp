/*
 * Makes a label that reports presses and shows a hover look. Hover events set both a member and a
 * style sheet property: the member decides in paintEvent whether the corner mark is drawn over the
 * label, the property what the style sheet selects. The mark is loaded when first needed and kept
 * for one pixel ratio.
 */
#include "TpQClickableLabel.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QVariant>

// The embedded image tree of the set lives in this static library, which
// the linker keeps only when something names it; registered once.
static bool registerWidgetImages()
{
    // Stands in a function at global scope because Qt's macro cannot be used inside a namespace.
    Q_INIT_RESOURCE(QtWidgetImages);
    return true;
}

TpQClickableLabel::TpQClickableLabel(QWidget* parent) : QLabel(parent)
{
    static const bool registered = registerWidgetImages();
    Q_UNUSED(registered);
    setProperty("labelHovered", false);
    // Without this attribute Qt sends no HoverEnter or HoverLeave.
    setAttribute(Qt::WA_Hover);
}

TpQClickableLabel::~TpQClickableLabel() = default;

void TpQClickableLabel::setClickEnabled(bool enabled)
{
    m_clickEnabled = enabled;
}

void TpQClickableLabel::setHovered(bool hovered)
{
    if (!m_clickEnabled)
        return;
    m_hovered = hovered;
    setProperty("labelHovered", hovered);
    // Qt does not apply property selectors again when a property changes; unpolish and polish make
    // it do so.
    style()->unpolish(this);
    style()->polish(this);
    update();
}

void TpQClickableLabel::setDropdownEnabled(bool enabled)
{
    m_dropdownEnabled = enabled;
    if (!enabled) {
        m_corner = QPixmap();
        // No real ratio is 0, so the next cornerMark call loads again.
        m_cornerRatio = 0;
    }
}

bool TpQClickableLabel::event(QEvent* event)
{
    if (m_clickEnabled) {
        if (event->type() == QEvent::HoverEnter)
            setHovered(true);
        else if (event->type() == QEvent::HoverLeave)
            setHovered(false);
    }
    return QLabel::event(event);
}

void TpQClickableLabel::mousePressEvent(QMouseEvent*)
{
    if (m_clickEnabled)
        emit clicked();
}

void TpQClickableLabel::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    if (!m_hovered || !m_dropdownEnabled)
        return;
    const QPixmap& mark = cornerMark();
    if (mark.isNull())
        return;
    // Size in points: a mark of 20 pixels at ratio 2 takes 10, and in a label 40 wide it starts at
    // 27.
    const QSizeF size = QSizeF(mark.size()) / mark.devicePixelRatio();
    QPainter painter(this);
    painter.drawPixmap(QPointF(width() - size.width() - 3, height() - size.height() - 3), mark);
}

const QPixmap& TpQClickableLabel::cornerMark()
{
    const int ratio = devicePixelRatio();
    if (ratio != m_cornerRatio) {
        m_corner = QPixmap(ratio < 2 ? QStringLiteral(":/Images/BrushProperty/BrushProperty_icon_corner.png")
                                     : QStringLiteral(":/Images/BrushProperty/BrushProperty_icon_corner@2x.png"));
        m_corner.setDevicePixelRatio(ratio < 2 ? 1 : 2);
        m_cornerRatio = ratio;
    }
    return m_corner;
}
