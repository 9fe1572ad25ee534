/*
 * Runs a brush drag over a grid of buttons. Positions become a button index through
 * GetBrushItemPosition, and CheckBrushAnim uses that index to take the buttons beside the
 * insertion point out of the layout, leave spacers in their cells and let the timer slide them
 * apart. InitBrushAnim undoes the spacers and resets this state on enter, leave and drop. The drop
 * itself changes no button here: it only asks the palette to move the brush. m_items, m_layout,
 * m_setName and m_columns are protected for subclasses to fill.
 */
#include "TpQGroupBase.h"

#include <QApplication>
#include <QCursor>
#include <QGridLayout>

#include "TpBrushPaletteController.h"
#include "TpDrag.h"
#include "TpQBrushItem.h"

TpQGroupBase::TpQGroupBase(QWidget* parent) : QFrame(parent)
{
    m_timer.setInterval(16);
    connect(&m_timer, &QTimer::timeout, this, &TpQGroupBase::updateAnimation);
}

TpQGroupBase::~TpQGroupBase()
{
    clearAllBrushes();
}

TpQBrushItem* TpQGroupBase::dragedItem() const
{
    auto* source = qobject_cast<TpQBrushItem*>(TpDrag::instance()->source());
    if (!source)
        return nullptr;
    // Buttons are matched by brush id, so a source from elsewhere that shows a brush of this group
    // yields the group's own button.
    for (TpQBrushItem* own : m_items)
        if (own->brushId() == source->brushId())
            return own;
    return source;
}

void TpQGroupBase::changeBrush(unsigned int id, int flags)
{
    // Flags of 16 alone are ignored, 1 only moves the check, and 2 also reloads the properties.
    if (!(flags & (1 | 2 | 4 | 8 | 32)))
        return;
    const bool reload = flags & (2 | 4 | 8 | 32);
    QWidget* underCursor = QApplication::widgetAt(QCursor::pos());
    for (TpQBrushItem* item : m_items) {
        if (item->brushId() == id) {
            if (!item->isChecked()) {
                item->setChecked(true);
                item->update();
            }
            // Reloads even when the button was already checked, since its properties may have
            // changed alone.
            if (reload)
                item->loadBrushProperties();
        } else if (item->isChecked()) {
            // Not drawn as hovered once unchecked when the pointer is elsewhere.
            if (item->underMouse() && underCursor != item)
                item->setAttribute(Qt::WA_UnderMouse, false);
            item->setChecked(false);
            item->update();
        }
    }
}

void TpQGroupBase::clearAllBrushes()
{
    QWidget* dragged = TpDrag::instance()->source();
    for (TpQBrushItem* item : m_items) {
        // Detached first, so a dragged button waiting for deleteLater is not destroyed along with
        // this frame.
        item->setParent(nullptr);
        item->hide();
        // The drag still uses its source.
        if (item == dragged)
            item->deleteLater();
        else
            delete item;
    }
    m_items.clear();
    m_hiddenItem = nullptr;
    m_leftNeighbour = m_rightNeighbour = nullptr;
}

bool TpQGroupBase::bVisibleForDrag(QPoint screenPos)
{
    // The answer comes back through the reference, so a receiver must be connected directly; with
    // no receiver it stays false.
    bool ret = false;
    emit visibleForDrag(ret, screenPos);
    return ret;
}

bool TpQGroupBase::containsDrag(QPoint screenPos)
{
    return isVisible() && dragedItem() && QRect(mapToGlobal(QPoint(0, 0)), size()).contains(screenPos) &&
           bVisibleForDrag(screenPos);
}

bool TpQGroupBase::allowDropBrush()
{
    const TpQBrushItem* dragged = dragedItem();
    return dragged && dragged->setName() == m_setName;
}

bool TpQGroupBase::bGroupFull()
{
    // No brush button being dragged counts as full. For a brush from another set, 35 buttons leave
    // room for one more and 36 do not.
    const TpQBrushItem* dragged = dragedItem();
    if (!dragged)
        return true;
    if (dragged->setName() == m_setName)
        return false;
    return m_items.size() > kMostBrushes - 1;
}

void TpQGroupBase::prepareDrag()
{
    TpQBrushItem* dragged = dragedItem();
    // dragedItem may return a button of another group, which must not be hidden here.
    if (!dragged || !m_items.contains(dragged))
        return;
    dragged->hideBrush();
    m_hiddenItem = dragged;
    update();
}

void TpQGroupBase::dragCancel()
{
    // Acts only between prepareDrag and a drop, because brushDrop and clearAllBrushes forget the
    // hidden button.
    if (!m_hiddenItem)
        return;
    m_hiddenItem->setParent(this);
    m_hiddenItem->showBrush();
    m_hiddenItem = nullptr;
    TpQBrushItem::sortBrushItems(m_items);
    refreshBrush();
}

int TpQGroupBase::GetBrushItemPosition(QPoint p, bool& after)
{
    after = false;
    const int n = m_items.size();
    const int c = std::max(m_columns, 1);
    // Rounds up: 10 buttons in 4 columns take 3 rows.
    const int rows = (n + c - 1) / c;
    if (!m_layout || rows == 0)
        return -1;
    // Each cell grows by half the spacing towards its neighbours, so no dead strip is left between
    // columns. Gaps between rows are not covered, and the outer cells reach to the frame's edges.
    const int h = m_layout->horizontalSpacing() / 2;
    for (int r = 0; r < rows; ++r)
        for (int k = 0; k < c; ++k) {
            const QRect cell = m_layout->cellRect(r, k);
            QRect wide = cell;
            if (k > 0)
                wide.setLeft(wide.left() - h);
            if (k < c - 1)
                wide.setRight(wide.right() + h);
            if (r == 0)
                wide.setTop(0);
            if (r == rows - 1 && r > 0)
                wide.setBottom(height() - 1);
            if (k == 0)
                wide.setLeft(0);
            if (k == c - 1 && k > 0)
                wide.setRight(width() - 1);
            if (!wide.contains(p))
                continue;
            // Only the last column needs this, since elsewhere the next button's index names the
            // same insertion point.
            if (k == c - 1 && p.x() > cell.right())
                after = true;
            const int index = k + c * r;
            if (index < n)
                return index;
            // An empty cell in the last row means the end, whichever side of it the point is on.
            after = false;
            return -1;
        }
    return -1;
}

void TpQGroupBase::brushDragEnter(QPoint pos)
{
    bool after = false;
    const int index = GetBrushItemPosition(pos, after);
    // The reset makes the next check run even if the pointer enters where it last left.
    InitBrushAnim();
    CheckBrushAnim(index, after);
}

void TpQGroupBase::brushDragMove(QPoint pos)
{
    bool after = false;
    const int index = GetBrushItemPosition(pos, after);
    CheckBrushAnim(index, after);
}

void TpQGroupBase::brushDragLeave()
{
    InitBrushAnim();
    refreshBrush();
}

void TpQGroupBase::brushDrop(QPoint pos)
{
    bool after = false;
    int target = GetBrushItemPosition(pos, after);
    const TpQBrushItem* dragged = dragedItem();
    // The drag has ended in a drop, so a later dragCancel must find nothing to restore.
    m_hiddenItem = nullptr;
    InitBrushAnim();
    if (!dragged)
        return;
    // Turns "after this button" into "before the next": with 8 buttons, 3 becomes 4, while 7 has
    // no next and becomes -1.
    if (after)
        target = target + 1 < m_items.size() ? target + 1 : -1;
    if (TpBrushPaletteController* palette = TpBrushPaletteController::instance())
        palette->moveBrush(dragged->brushId(), dragged->setName(), m_setName, target);
}

void TpQGroupBase::refreshBrush()
{
}

void TpQGroupBase::refreshBrushLayout()
{
}

void TpQGroupBase::InitBrushAnim()
{
    RemoveSpacerItem();
    RemoveLayoutItem();
    // Neither a button index nor -1 equals -2, so the following CheckBrushAnim cannot take its
    // early return.
    m_lastIndex = -2;
    m_lastAfter = false;
    m_timer.stop();
}

void TpQGroupBase::RemoveSpacerItem()
{
    for (QWidget** spacer : {&m_leftSpacer, &m_rightSpacer}) {
        if (!*spacer)
            continue;
        if (m_layout)
            m_layout->removeWidget(*spacer);
        (*spacer)->setParent(nullptr);
        delete *spacer;
        *spacer = nullptr;
    }
}

void TpQGroupBase::RemoveLayoutItem()
{
    // Only the pointers are dropped; the buttons stay children of the frame and are not put back
    // into the layout here.
    m_leftNeighbour = nullptr;
    m_rightNeighbour = nullptr;
}

bool TpQGroupBase::takeNeighbour(int row, int column, int dx, QWidget*& neighbour, QRect& target, QWidget*& spacer)
{
    QLayoutItem* item = m_layout->itemAtPosition(row, column);
    if (!item || !item->widget())
        return false;
    // The cell is read while the button still occupies it, because the button must keep this
    // geometry once the layout stops managing it.
    const QRect cell = m_layout->cellRect(row, column);
    neighbour = item->widget();
    m_layout->removeWidget(neighbour);
    neighbour->setGeometry(cell);
    // The dragged brush's own button keeps its place.
    target = neighbour == dragedItem() ? cell : cell.translated(dx, 0);
    spacer = new QWidget();
    spacer->setObjectName("transparentWidget");
    spacer->setFixedSize(kIconSize, kIconSize);
    m_layout->addWidget(spacer, row, column);
    return true;
}

void TpQGroupBase::CheckBrushAnim(int index, bool after)
{
    // Repeated moves over the same insertion point leave a running slide alone.
    if ((index == m_lastIndex && after == m_lastAfter) || !m_layout)
        return;
    // The old gap is cleared and the subclass gets its chance to rebuild the layout before new
    // cells are read below.
    RemoveLayoutItem();
    RemoveSpacerItem();
    refreshBrushLayout();
    m_timer.start();
    const int n = m_items.size();
    const int c = std::max(m_columns, 1);
    int row = 0, leftColumn = -1, rightColumn = -1;
    // In 4 columns, index 5 gives row 1 with columns 0 and 1 parting. Index 4 has no left
    // neighbour, and index 7 with after set moves only column 3.
    if (index >= 0) {
        row = index / c;
        const int column = index % c;
        leftColumn = after ? column : column - 1;
        rightColumn = after ? -1 : column;
    } else {
        // At the end only the last button moves: 10 buttons in 4 columns give row 2, column 1. An
        // empty group moves nothing.
        row = (n + c - 1) / c - 1;
        leftColumn = n > 0 ? (n - 1) % c : -1;
    }
    // Returning before the index is recorded lets the next drag move try again.
    if (leftColumn != -1 && !takeNeighbour(row, leftColumn, -kGap, m_leftNeighbour, m_leftTarget, m_leftSpacer))
        return;
    if (rightColumn != -1 &&
        !takeNeighbour(row, rightColumn, kGap, m_rightNeighbour, m_rightTarget, m_rightSpacer))
        return;
    m_lastIndex = index;
    m_lastAfter = after;
    m_timer.start();
    update();
}

void TpQGroupBase::updateAnimation()
{
    bool moved = false;
    // Each side moves one pixel per tick until it reaches its target, and the timer stops on the
    // first tick that moves neither.
    if (m_leftNeighbour && m_leftNeighbour->x() > m_leftTarget.x()) {
        m_leftNeighbour->move(m_leftNeighbour->pos() - QPoint(1, 0));
        moved = true;
    }
    if (m_rightNeighbour && m_rightNeighbour->x() < m_rightTarget.x()) {
        m_rightNeighbour->move(m_rightNeighbour->pos() + QPoint(1, 0));
        moved = true;
    }
    if (!moved)
        m_timer.stop();
}
