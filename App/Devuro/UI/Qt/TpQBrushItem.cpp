#include "TpQBrushItem.h"

#include <algorithm>

TpQBrushItem::TpQBrushItem(unsigned int brushId, const qoString::IString& setName, int setIndex, QWidget* parent)
    : QPushButton(parent), m_brushId(brushId), m_setName(setName), m_setIndex(setIndex)
{
    setCheckable(true);
}

TpQBrushItem::~TpQBrushItem() = default;

void TpQBrushItem::hideBrush()
{
    m_brushHidden = true;
    update();
}

void TpQBrushItem::showBrush()
{
    m_brushHidden = false;
    update();
}

void TpQBrushItem::loadBrushProperties()
{
}

void TpQBrushItem::sortBrushItems(QList<TpQBrushItem*>& items)
{
    std::stable_sort(items.begin(), items.end(),
                     [](const TpQBrushItem* a, const TpQBrushItem* b) { return a->setIndex() < b->setIndex(); });
}
