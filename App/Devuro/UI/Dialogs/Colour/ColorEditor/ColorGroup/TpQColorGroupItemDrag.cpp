/*
 * Carries one swatch drag from pick-up to drop. startDrag takes the copy and shows the floating
 * label, each onDragMove picks the hovered group and the area to scroll, and endDrag hands out the
 * drop before it clears everything. The first registered group that accepts a point wins. Groups
 * are held as raw pointers, so a group must unregister before it dies, while scroll areas are
 * guarded and drop out by themselves.
 */
#include "TpQColorGroupItemDrag.h"

#include <algorithm>

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>

#include "TpColorEditorImages.h"
#include "TpQColorGroup.h"
#include "TpQColorItem.h"
#include "TpQScrollArea.h"
#include "TpQWindow.h"

TpQColorGroupItemDrag* TpQColorGroupItemDrag::instance()
{
    // Never deleted, so a call that comes late at exit still finds a live object.
    static TpQColorGroupItemDrag* drag = new TpQColorGroupItemDrag();
    return drag;
}

TpQColorGroupItemDrag::TpQColorGroupItemDrag()
{
    // At 4 units a tick, 16 ms gives about 250 scroll units a second.
    m_scrollTimer.setInterval(16);
    connect(&m_scrollTimer, &QTimer::timeout, this, &TpQColorGroupItemDrag::updateScrollStatus);
}

void TpQColorGroupItemDrag::registerGroup(TpQColorGroup* group)
{
    m_groups.push_back(group);
}

void TpQColorGroupItemDrag::unregisterGroup(TpQColorGroup* group)
{
    m_groups.erase(std::remove(m_groups.begin(), m_groups.end(), group), m_groups.end());
    // Otherwise the next move or the end of the drag would call dragLeave on a group that is gone.
    if (m_hoveredGroup == group)
        m_hoveredGroup = nullptr;
}

void TpQColorGroupItemDrag::registerScrollArea(TpQScrollArea* area)
{
    m_scrollAreas.emplace_back(area);
}

void TpQColorGroupItemDrag::moveLabel(QPoint global)
{
    // Centres the 33-pixel image on the pointer, then lifts it by the touch offset: a pointer at
    // (100, 100) with offset 30 puts the label at (84, 54).
    m_dragLabel->move(global - QPoint(16, 16 + m_touchOffset));
    m_dragLabel->show();
}

void TpQColorGroupItemDrag::startDrag(TpQColorItem* item)
{
    registerColorEditorImages();
    // Without a parent the copy has a single owner, m_draggedItem, which also deletes any copy
    // left from an earlier drag.
    item->setParent(nullptr);
    m_draggedItem.reset(item);
    if (!m_dragLabel) {
        // Made at the first drag: the label is a top-level window, which
        // needs the Qt application.
        m_dragLabel = new QLabel();
        m_dragLabel->hide();
        TpQWindow::initializePanelWindow(m_dragLabel);
        m_dragLabel->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                                    Qt::NoDropShadowWindowHint);
        m_dragLabel->setAttribute(Qt::WA_NoSystemBackground, false);
    }
    m_dragLabel->setFixedSize(m_iconSize, m_iconSize);
    QPixmap image;
    if (item->color().alpha() > 0) {
        image = QPixmap(m_iconSize, m_iconSize);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setPen(Qt::white);
        painter.setBrush(item->color());
        painter.drawRect(QRect(QPoint(0, 0), QPoint(31, 31)).adjusted(0, 0, -1, -1));
    } else {
        image = QPixmap(QStringLiteral(":/Images/QColorEditor/colorItem_bkg_transparent.png"))
                    .scaled(m_iconSize, m_iconSize);
    }
    m_dragLabel->setPixmap(image);
    m_lastCursorPos = QCursor::pos();
    moveLabel(m_lastCursorPos);
}

void TpQColorGroupItemDrag::onDragMove(QPoint global)
{
    if (!m_draggedItem)
        return;
    m_lastCursorPos = global;
    TpQColorGroup* found = nullptr;
    for (TpQColorGroup* group : m_groups)
        if (group->containsDrag(global)) {
            found = group;
            break;
        }
    // The group being left gets one last move, with a point it no longer accepts, and then the
    // leave. Both come before the new group's enter, so two groups are never hovered at once.
    if (m_hoveredGroup && m_hoveredGroup != found) {
        m_hoveredGroup->dragMove(m_hoveredGroup->mapFromGlobal(global));
        m_hoveredGroup->dragLeave();
    }
    if (found) {
        if (found != m_hoveredGroup)
            found->dragEnter(found->mapFromGlobal(global));
        found->dragMove(found->mapFromGlobal(global));
    }
    m_hoveredGroup = found;

    m_scrollArea = nullptr;
    for (const QPointer<TpQScrollArea>& area : m_scrollAreas) {
        if (!area)
            continue;
        // For a rectangle with top 300 and height 200 the bands cover y 270 to 299 and 500 to 529.
        // QRect::bottom() is 499 there, hence the + 1.
        const QRect fixed = area->nonAutoScrollRect();
        const QRect above(fixed.left(), fixed.top() - 30, fixed.width(), 30);
        const QRect below(fixed.left(), fixed.bottom() + 1, fixed.width(), 30);
        if (above.contains(global) || below.contains(global)) {
            m_scrollUp = above.contains(global);
            m_scrollArea = area;
            break;
        }
    }
    // A running timer is left alone, because starting it again on every move would put off its
    // next tick while the pointer keeps moving.
    if (!m_scrollArea)
        m_scrollTimer.stop();
    else if (!m_scrollTimer.isActive())
        m_scrollTimer.start();
    moveLabel(global);
}

void TpQColorGroupItemDrag::updateScrollStatus()
{
    // Fired inside a modal loop or after the area went: nothing to scroll.
    if (!m_scrollArea || !m_scrollArea->isVisible() || !m_draggedItem) {
        m_scrollTimer.stop();
        return;
    }
    QScrollBar* bar = m_scrollArea->verticalScrollBar();
    bar->setValue(std::clamp(bar->value() + (m_scrollUp ? -4 : 4), bar->minimum(), bar->maximum()));
}

void TpQColorGroupItemDrag::endDrag(QPoint global)
{
    // Asks the groups again at the drop point instead of relying on the last move. The copy is
    // released only after drop(), which can still read it through draggedItem().
    for (TpQColorGroup* group : m_groups)
        if (group->containsDrag(global)) {
            group->drop(group->mapFromGlobal(global));
            break;
        }
    if (m_hoveredGroup)
        m_hoveredGroup->dragLeave();
    m_hoveredGroup = nullptr;
    m_draggedItem.reset();
    m_scrollArea = nullptr;
    if (m_dragLabel)
        m_dragLabel->hide();
    m_scrollTimer.stop();
}
