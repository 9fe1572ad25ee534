/*
 * Turns the moves of a dragged brush set into calls on the library's scroll area and scrolls the
 * list while the pointer is outside it. onDragMove() only picks the direction and starts or stops
 * the timer; the scrolling itself happens in updateScrollStatus() on each tick, so it goes on
 * while the pointer rests.
 */
#include "TpBrushGroupDragLogic.h"

#include <algorithm>

#include <QCursor>
#include <QScrollBar>

#include "TpDrag.h"
#include "TpQScrollArea.h"

const char* const TpBrushGroupDragLogic::kDragName = "BrushGroup_Drag";

TpBrushGroupDragLogic& TpBrushGroupDragLogic::instance()
{
    // The initializer runs once, so the logic is registered a single time, and the object is not
    // deleted afterwards.
    static TpBrushGroupDragLogic* logic = [] {
        auto* made = new TpBrushGroupDragLogic();
        TpDrag::instance()->registerLogic(kDragName, made);
        return made;
    }();
    return *logic;
}

TpBrushGroupDragLogic::TpBrushGroupDragLogic()
{
    m_scrollTimer.setInterval(kScrollInterval);
    connect(&m_scrollTimer, &QTimer::timeout, this, &TpBrushGroupDragLogic::updateScrollStatus);
}

void TpBrushGroupDragLogic::setScrollArea(TpQScrollArea* area)
{
    m_area = area;
    if (!area)
        m_scrollTimer.stop();
}

void TpBrushGroupDragLogic::setPointer(std::function<QPoint()> pointer)
{
    m_pointer = std::move(pointer);
}

QPoint TpBrushGroupDragLogic::pointer() const
{
    return m_pointer ? m_pointer() : QCursor::pos();
}

void TpBrushGroupDragLogic::onDragMove()
{
    if (!m_area)
        return;
    const QPoint p = pointer();
    m_area->groupDragMove(p);
    const QPoint inViewport = m_area->viewport()->mapFromGlobal(p);
    if (inViewport.y() >= 0 && inViewport.y() < m_area->viewport()->height()) {
        m_scrollTimer.stop();
        return;
    }
    const QRect r = m_area->nonAutoScrollRect();
    if (p.y() < r.top()) {
        m_scrollUp = true;
    } else if (p.y() <= r.bottom() + 1) {
        // QRect::bottom() is one less than top plus height: with top 100 and height 200 it is 299,
        // so y 300 still stops the scrolling.
        m_scrollTimer.stop();
        return;
    } else {
        m_scrollUp = false;
    }
    // Restarting a running timer would begin its interval anew, and quick moves could hold off the
    // tick.
    if (!m_scrollTimer.isActive())
        m_scrollTimer.start();
}

void TpBrushGroupDragLogic::onDragStop()
{
    if (m_area)
        m_area->groupDragDrop(pointer());
    m_scrollTimer.stop();
}

void TpBrushGroupDragLogic::updateScrollStatus()
{
    if (!m_area)
        return;
    QScrollBar* bar = m_area->verticalScrollBar();
    const int value = bar->value() + (m_scrollUp ? -kScrollStep : kScrollStep);
    bar->setValue(std::clamp(value, bar->minimum(), bar->maximum()));
}
