#pragma once

#include "TpQColorItem.h"

// One of the two wide swatches of the previous and current colour strip: a
// click makes its colour current, a short hold drags a copy onto the swatch
// grid; it never scrolls.
class TpQColorBufferItem : public TpQColorItem
{
    Q_OBJECT
public:
    explicit TpQColorBufferItem(QWidget* parent = nullptr);
    ~TpQColorBufferItem() override;

    void setItemInLeft(bool left) { m_itemInLeft = left; }
    void updateItem() override;
    // The copy carries no index: it comes from outside the grid.
    void updateToDragStatus() override;

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_itemInLeft = true;
};
