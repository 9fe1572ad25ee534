/*
 * Fills the cell's icon with one flat colour, fully transparent from the constructor on, at the
 * item's size.
 */
#include "TpQColorFakeItem.h"

#include <QPixmap>

TpQColorFakeItem::TpQColorFakeItem(QWidget* parent) : TpQColorItem(QSize(33, 33), 500, parent)
{
    m_color = QColor(0, 0, 0, 0);
    updateItem();
}

TpQColorFakeItem::~TpQColorFakeItem() = default;

void TpQColorFakeItem::updateItem()
{
    QPixmap filled(m_itemSize);
    filled.fill(m_color);
    setIcon(QIcon(filled));
}
