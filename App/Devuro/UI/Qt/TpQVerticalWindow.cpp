/*
 * Builds a title, a content area and an optional bottom grip on the first show, and paints one
 * rounded rectangle behind them. Moving, docking and resizing come from TpQWindow through the
 * grips registered in init().
 */
#include "TpQVerticalWindow.h"

#include <QPaintEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "TpQVerticalWindowResizeGrip.h"
#include "TpQVerticalWindowTitle.h"

const QColor& TpQVerticalWindow::backgroundColor()
{
    static const QColor colour(214, 213, 213, 255);
    return colour;
}

TpQVerticalWindow::TpQVerticalWindow(QWidget* parent) : TpQWindow(parent)
{
}

TpQVerticalWindow::~TpQVerticalWindow() = default;

void TpQVerticalWindow::init()
{
    TpQWindow::init();
    auto* outer = new QVBoxLayout(this);
    // The margin of 1 leaves a ring of the painted background visible around the frame.
    outer->setContentsMargins(1, 1, 1, 1);
    outer->setSpacing(0);
    m_frameWidget = new QWidget(this);
    outer->addWidget(m_frameWidget);
    auto* inner = new QVBoxLayout(m_frameWidget);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(0);
    m_title = new TpQVerticalWindowTitle(m_frameWidget);
    m_title->setCursor(Qt::PointingHandCursor);
    m_title->setTextFormat(Qt::PlainText);
    addGripWidget(m_title);
    inner->addWidget(m_title);
    m_contentContainer = new QWidget(m_frameWidget);
    inner->addWidget(m_contentContainer, 1);
    // Read once, on the first show, so setResizable() has to come before it for the grip to exist.
    if (isVResizable()) {
        m_resizeGrip = new TpQVerticalWindowResizeGrip(resizeBarHeight(), false, m_frameWidget);
        addVResizeGrip(m_resizeGrip);
        inner->addWidget(m_resizeGrip);
    }
}

void TpQVerticalWindow::paintEvent(QPaintEvent* event)
{
    TpQWindow::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(backgroundColor());
    painter.setPen(backgroundColor());
    // The radius grows with the pixel ratio: 2 at ratio 1, 4 at ratio 2.
    const qreal radius = 2 * devicePixelRatioF();
    // The whole window's shape, clipped to what is painted: a partial repaint
    // draws no corners of its own.
    painter.drawRoundedRect(QRectF(rect()), radius, radius, Qt::AbsoluteSize);
}
