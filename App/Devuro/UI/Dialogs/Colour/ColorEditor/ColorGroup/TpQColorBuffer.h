#pragma once

#include "TpQColorGroup.h"

class TpQColorBufferItem;

// The strip of the previous colour (left) and the current colour (right).
// During a change the right swatch follows it and the left keeps the colour
// from before; when no change runs both show the current colour.  Its
// swatches drag onto the grid but it takes no drop.
class TpQColorBuffer : public TpQColorGroup
{
    Q_OBJECT
public:
    explicit TpQColorBuffer(QWidget* parent = nullptr);
    ~TpQColorBuffer() override;

    void InitItems() override;
    void refreshItems() override;
    void drop(QPoint) override {}

    // The left swatch takes the right one's colour.
    void updateBufferColor();
    void updateBufferColor(const QColor& colour);
    void setCurrentColor(const QColor& colour);
    QColor getCurrentColor() const;
    // The right swatch goes back to the left one's colour, which is then
    // reported as chosen.
    void restoreBufferColor();

    TpQColorBufferItem* left() const { return m_left; }
    TpQColorBufferItem* right() const { return m_right; }

private:
    TpQColorBufferItem* m_left = nullptr;
    TpQColorBufferItem* m_right = nullptr;
};
