#pragma once

#include "TpQColorItem.h"

// The empty cell after the last swatch, where a dropped colour is added.
// It shows its fully transparent colour and ignores the mouse.
class TpQColorFakeItem : public TpQColorItem
{
    Q_OBJECT
public:
    explicit TpQColorFakeItem(QWidget* parent = nullptr);
    ~TpQColorFakeItem() override;

    void updateItem() override;

protected:
    void mousePressEvent(QMouseEvent*) override {}
    void mouseMoveEvent(QMouseEvent*) override {}
    void mouseReleaseEvent(QMouseEvent*) override {}
};
