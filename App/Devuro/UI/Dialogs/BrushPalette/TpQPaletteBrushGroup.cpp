#include "TpQPaletteBrushGroup.h"

#include <QGridLayout>

#include "TpBrushItemDragLogic.h"
#include "TpBrushManager.h"
#include "TpQBrushItem.h"

TpQPaletteBrushGroup::TpQPaletteBrushGroup(QWidget* parent) : TpQGroupBase(parent)
{
    TpBrushItemDragLogic::instance()->registerGroup(this);
}

TpQPaletteBrushGroup::~TpQPaletteBrushGroup()
{
    TpBrushItemDragLogic::instance()->unregisterGroup(this);
}

void TpQPaletteBrushGroup::InitItems()
{
    TpBrushManager& brushes = TpBrushManager::theOne();
    m_setName = brushes.getQuickBrushSetName();
    m_layout = new QGridLayout(this);
    m_layout->setHorizontalSpacing(0);
    m_layout->setVerticalSpacing(0);
    m_layout->setAlignment(Qt::AlignTop);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSizeConstraint(QLayout::SetFixedSize);
    qo::vector<unsigned int> quick;
    brushes.getQuickBrushes(quick);
    int i = 0;
    for (unsigned int id : quick) {
        auto* item = new TpQBrushItem(id, m_setName, i++, this);
        item->InitItem(id);
        m_items.append(item);
    }
}

void TpQPaletteBrushGroup::refreshBrushLayout(bool sort)
{
    if (!m_layout)
        return;
    if (sort)
        TpQBrushItem::sortBrushItems(m_items);
    while (QLayoutItem* item = m_layout->takeAt(0))
        delete item;
    const int columns = std::max(m_columns, 1);
    for (int i = 0; i < m_items.size(); ++i) {
        TpQBrushItem* item = m_items[i];
        m_layout->addWidget(item, i / columns, i % columns);
        item->checkPropertyLoaded();
        item->show();
    }
}

void TpQPaletteBrushGroup::refreshBrushLayout()
{
    refreshBrushLayout(false);
}

void TpQPaletteBrushGroup::refreshBrush(bool sort)
{
    refreshBrushLayout(sort);
    update();
}

void TpQPaletteBrushGroup::refreshBrush()
{
    refreshBrush(false);
}

bool TpQPaletteBrushGroup::containsDrag(QPoint screenPos)
{
    if (!isVisible() || !allowDropBrush())
        return false;
    if (QRect(mapToGlobal(QPoint(0, 0)), size()).contains(screenPos))
        return bVisibleForDrag(screenPos);
    bool ret = false;
    emit visibleForReorder(ret, screenPos);
    return ret;
}

QSize TpQPaletteBrushGroup::groupSize() const
{
    const int columns = std::max(m_columns, 1);
    const int rows = (m_items.size() + columns - 1) / columns;
    return QSize(columns * kIconSize, rows * kIconSize);
}
