#pragma once

#include <QSize>

#include "TpQGroupBase.h"

// The brush palette's grid: one 40-point button per brush of the quick
// brush set, two columns without gaps.  It takes part in brush drags while
// it exists; only brushes of its own set may be dropped on it, also below
// its last button (the end of the set).
class TpQPaletteBrushGroup : public TpQGroupBase
{
    Q_OBJECT
public:
    explicit TpQPaletteBrushGroup(QWidget* parent = nullptr);
    ~TpQPaletteBrushGroup() override;

    void setColumns(int columns) { m_columns = columns; }
    // A button per quick brush, in the set's order.
    void InitItems();
    // Lays the buttons out row by row; with sort, in their set order first.
    void refreshBrushLayout(bool sort);
    void refreshBrushLayout() override;
    void refreshBrush(bool sort);
    void refreshBrush() override;
    bool containsDrag(QPoint screenPos) override;
    // The buttons' extent: columns × 40 by rows × 40.
    QSize groupSize() const;

signals:
    // Whether the point lies in the palette at or below the top of its list.
    void visibleForReorder(bool& ret, QPoint screenPos);
};
