/*
 * Lays out the stored preset colours as a grid of swatches and lets drags change them. Swatch i
 * stands for preset i, so each change made by a drop is written to both. The shared drag object
 * knows the groups through their registration; it supplies the dragged item, and containsDrag
 * tells whether a point may be dropped on. Clicks on swatches are passed on as colorChanged.
 */
#include "TpQColorGroup.h"

#include <QGridLayout>

#include "PaintColor.h"
#include "TpQColorFakeItem.h"
#include "TpQColorGroupItemDrag.h"
#include "TpQColorItem.h"
#include "TpQColorSnap.h"
#include "TpQEditorColorPresets.h"

// One highlight for all groups, -1 for none. It may have been set over another group, so it is
// checked against this group's list before it is used as an index.
int TpQColorGroup::sm_highlightIndex = -1;

TpQColorGroup::TpQColorGroup(QWidget* parent) : QFrame(parent)
{
    TpQColorGroupItemDrag::instance()->registerGroup(this);
}

TpQColorGroup::~TpQColorGroup()
{
    TpQColorGroupItemDrag::instance()->unregisterGroup(this);
}

TpQColorItem* TpQColorGroup::makeSwatch(const QColor& colour)
{
    auto* item = new TpQColorItem(QSize(33, 33), 500, this);
    item->setObjectName(QStringLiteral("colorSwatchItem"));
    item->InitItem(colour);
    item->setGroupName(m_groupName);
    connect(item, &TpQColorItem::colorSelected, this, &TpQColorGroup::colorSelected);
    emit itemAdded(item);
    return item;
}

void TpQColorGroup::buildSwatches()
{
    TpQEditorColorPresets* presets = TpQEditorColorPresets::theOne();
    for (int i = 0; i < presets->getFlatColorCount(); ++i) {
        const PaintColor c = presets->getFlatColor(i);
        m_items.push_back(makeSwatch(QColor::fromRgbF(c.r, c.g, c.b, c.a)));
    }
}

void TpQColorGroup::InitItems()
{
    // Named before the swatches are built, because makeSwatch hands the name to each one and drop
    // compares names to tell a move within the grid from a colour brought in.
    m_groupName = "Default Color Group";
    m_layout = new QGridLayout(this);
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setAlignment(Qt::AlignTop);
    buildSwatches();
    m_fakeItem = new TpQColorFakeItem(this);
    m_fakeItem->setGroupName(m_groupName);
    m_fakeItem->setObjectName(QStringLiteral("colorSwatchFakeItem"));
    refreshItems();
}

void TpQColorGroup::refreshItems()
{
    if (!m_layout)
        return;
    // This deletes the layout's entries, not the swatch widgets, which are then placed afresh in
    // list order.
    while (QLayoutItem* item = m_layout->takeAt(0))
        delete item;
    m_layout->setSizeConstraint(QLayout::SetMinimumSize);
    // After the loop i equals the number of swatches, which puts the empty cell right behind the
    // last one.
    int i = 0;
    for (TpQColorItem* item : m_items) {
        item->setIndex(i);
        m_layout->addWidget(item, i / kColumns, i % kColumns);
        ++i;
    }
    if (m_fakeItem)
        m_layout->addWidget(m_fakeItem, i / kColumns, i % kColumns);
    update();
}

void TpQColorGroup::resetColors()
{
    for (TpQColorItem* item : m_items)
        delete item;
    m_items.clear();
    // Forgotten with the old swatches, since the index may not exist in the rebuilt list.
    sm_highlightIndex = -1;
    buildSwatches();
    refreshItems();
}

// Finds the grid cell under a point, or -1 outside the cells. With 10 swatches, a point in cell 12
// gives 9 when clamped, so a nearby swatch is highlighted, and 12 when unclamped, which lets drop
// recognise an empty cell. With no swatches the clamped result is -1 as well.
int TpQColorGroup::getItemIndex(QPoint local, bool unclamped) const
{
    if (!m_layout || !m_layout->contentsRect().contains(local) || m_layout->rowCount() == 0)
        return -1;
    for (int row = 0; row < m_layout->rowCount(); ++row)
        for (int column = 0; column < m_layout->columnCount(); ++column)
            if (m_layout->cellRect(row, column).contains(local)) {
                const int index = row * m_layout->columnCount() + column;
                return unclamped ? index : std::min(index, int(m_items.size()) - 1);
            }
    return -1;
}

void TpQColorGroup::dragEnter(QPoint) {}

void TpQColorGroup::dragMove(QPoint local)
{
    const int i = getItemIndex(local, false);
    // The old highlight goes first; if the point is still over the same swatch, it is checked
    // again below.
    if (sm_highlightIndex >= 0 && sm_highlightIndex < int(m_items.size()))
        m_items[size_t(sm_highlightIndex)]->setChecked(false);
    if (i >= 0) {
        m_items[size_t(i)]->setChecked(true);
        sm_highlightIndex = i;
    }
}

void TpQColorGroup::dragLeave()
{
    if (sm_highlightIndex >= 0 && sm_highlightIndex < int(m_items.size()))
        m_items[size_t(sm_highlightIndex)]->setChecked(false);
    sm_highlightIndex = -1;
}

void TpQColorGroup::drop(QPoint local)
{
    TpQColorItem* dragged = TpQColorGroupItemDrag::instance()->draggedItem();
    if (!dragged)
        return;
    TpQEditorColorPresets* presets = TpQEditorColorPresets::theOne();
    // Within the grid the two swatches swap: dropping swatch 2 on swatch 5 gives 5 the dragged
    // colour and 2 the former colour of 5. A drop on itself or outside the grid changes nothing.
    if (dragged->groupName() == m_groupName) {
        const int i = getItemIndex(local, false);
        const int from = dragged->index();
        if (i < 0 || i == from || from < 0 || from >= int(m_items.size()))
            return;
        // Kept before the next line overwrites it, for the swatch the drag came from.
        const QColor former = m_items[size_t(i)]->color();
        m_items[size_t(i)]->setColor(dragged->color());
        m_items[size_t(i)]->setChecked(false);
        m_items[size_t(from)]->setColor(former);
        presets->setFlatColor(i, snappedPaintColor(dragged->color()));
        presets->setFlatColor(from, snappedPaintColor(former));
        return;
    }
    // Unclamped, so a colour from elsewhere dropped past the last swatch, or outside the cells, is
    // appended instead of replacing the last one.
    const int j = getItemIndex(local, true);
    if (j < 0 || j >= int(m_items.size())) {
        // At the store's bound the grid stays as the presets are.
        if (!presets->addFlatColor(snappedPaintColor(dragged->color())))
            return;
        // Added only after the store has accepted the colour, which keeps swatch and preset
        // numbers in step.
        m_items.push_back(makeSwatch(dragged->color()));
        refreshItems();
        return;
    }
    m_items[size_t(j)]->setColor(dragged->color());
    m_items[size_t(j)]->setChecked(false);
    presets->setFlatColor(j, snappedPaintColor(dragged->color()));
}

bool TpQColorGroup::containsDrag(QPoint global)
{
    if (!TpQColorGroupItemDrag::instance()->draggedItem())
        return false;
    // The signals carry the answer back through this variable, so a slot must run during the emit,
    // as with a direct connection. If none answers, the result is false.
    bool visible = false;
    const QRect mine(mapToGlobal(QPoint(0, 0)), size());
    if (mine.contains(global))
        emit visibleForDrag(visible, mine);
    else
        emit visibleForReorder(visible, global);
    return visible;
}

void TpQColorGroup::colorSelected(QColor colour)
{
    emit colorChanged(colour);
}
