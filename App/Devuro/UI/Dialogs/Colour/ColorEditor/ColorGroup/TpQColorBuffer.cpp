/*
 * Shows two colours side by side and moves them between its swatches. InitItems builds the layout
 * and both swatches, so it has to run before the colour methods have an effect; until then they do
 * nothing and the current colour reads as black. A click on a swatch passes through the base
 * group's colorSelected and leaves as colorChanged, the signal that restoreBufferColor emits too.
 */
#include "TpQColorBuffer.h"

#include <QGridLayout>

#include "TpQColorBufferItem.h"

TpQColorBuffer::TpQColorBuffer(QWidget* parent) : TpQColorGroup(parent) {}

TpQColorBuffer::~TpQColorBuffer() = default;

void TpQColorBuffer::InitItems()
{
    m_groupName = "Color Buffer";
    m_layout = new QGridLayout(this);
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(0, 15, 0, 0);
    m_layout->setAlignment(Qt::AlignTop);
    m_left = new TpQColorBufferItem(this);
    m_right = new TpQColorBufferItem(this);
    // Set before InitItem, because updateItem picks the image for the left or right end by this
    // flag.
    m_right->setItemInLeft(false);
    m_left->setObjectName(QStringLiteral("colorBufferLeft"));
    m_right->setObjectName(QStringLiteral("colorBufferRight"));
    m_left->InitItem(QColor(0, 0, 0));
    m_right->InitItem(QColor(0, 10, 0));
    for (TpQColorBufferItem* item : {m_left, m_right}) {
        item->setGroupName(m_groupName);
        connect(item, &TpQColorItem::colorSelected, this, &TpQColorGroup::colorSelected);
    }
    refreshItems();
}

void TpQColorBuffer::refreshItems()
{
    if (!m_layout)
        return;
    m_layout->setSizeConstraint(QLayout::SetFixedSize);
    m_layout->addWidget(m_left, 0, 0);
    m_layout->addWidget(m_right, 0, 1);
}

void TpQColorBuffer::updateBufferColor()
{
    if (m_left && m_right)
        m_left->setColor(m_right->color());
}

void TpQColorBuffer::updateBufferColor(const QColor& colour)
{
    if (!m_left || !m_right)
        return;
    m_left->setColor(colour);
    m_right->setColor(colour);
}

void TpQColorBuffer::setCurrentColor(const QColor& colour)
{
    if (m_right)
        m_right->setColor(colour);
}

QColor TpQColorBuffer::getCurrentColor() const
{
    return m_right ? m_right->color() : QColor(Qt::black);
}

void TpQColorBuffer::restoreBufferColor()
{
    if (!m_left || !m_right)
        return;
    // The swatch is set before the signal, so a listener that asks for the current colour already
    // gets the restored one.
    m_right->setColor(m_left->color());
    emit colorChanged(m_left->color());
}
