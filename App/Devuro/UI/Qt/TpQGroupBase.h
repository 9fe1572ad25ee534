#pragma once

#include <QFrame>
#include <QList>
#include <QRect>
#include <QTimer>

#include "qoIString.h"

class QGridLayout;
class TpQBrushItem;

// The grid of a brush set's buttons in the brush windows: it finds the cell
// under a dragged brush, opens a 5-point gap at the insertion point while
// the brush is over it (one point per 16 ms tick), and turns a drop into a
// move of the brush palette.  A group takes at most 36 brushes from other
// sets; reordering its own always works.
class TpQGroupBase : public QFrame
{
    Q_OBJECT
public:
    static constexpr int kIconSize = 40;
    static constexpr int kGap = 5;
    static constexpr int kMostBrushes = 36;

    explicit TpQGroupBase(QWidget* parent = nullptr);
    // Deletes the buttons as clearAllBrushes does.
    ~TpQGroupBase() override;

    const QList<TpQBrushItem*>& items() const { return m_items; }
    const qoString::IString& setName() const { return m_setName; }
    int columns() const { return m_columns; }

    // Checks the brush's button; flags are the brush change's bits: 1 the
    // current brush, 2, 4, 8 and 32 also its properties (reloaded).
    void changeBrush(unsigned int id, int flags);
    void clearAllBrushes();
    // Whether the owning window shows the point (through visibleForDrag).
    bool bVisibleForDrag(QPoint screenPos);
    bool allowDropBrush();
    bool bGroupFull();
    void prepareDrag();
    void dragCancel();

    // The button's index under the point, after when it lies right of the
    // last column's button; -1 in a row gap or past the buttons.
    int GetBrushItemPosition(QPoint pos, bool& after);

    virtual void brushDragEnter(QPoint pos);
    virtual void brushDragMove(QPoint pos);
    virtual void brushDragLeave();
    virtual void brushDrop(QPoint pos);
    virtual void refreshBrush();
    virtual void refreshBrushLayout();
    virtual bool containsDrag(QPoint screenPos);
    virtual void InitBrushAnim();
    virtual void CheckBrushAnim(int index, bool after);
    virtual void RemoveSpacerItem();
    virtual void RemoveLayoutItem();

    bool isAnimating() const { return m_timer.isActive(); }
    QWidget* leftNeighbour() const { return m_leftNeighbour; }
    QWidget* rightNeighbour() const { return m_rightNeighbour; }

signals:
    void visibleForDrag(bool& ret, QPoint screenPos);

protected:
    // The button of the drag manager's source: this group's own when it
    // shows the same brush.
    TpQBrushItem* dragedItem() const;

    QList<TpQBrushItem*> m_items;
    QGridLayout* m_layout = nullptr;
    qoString::IString m_setName;
    int m_columns = 1;

private slots:
    void updateAnimation();

private:
    // Takes the cell's widget out of the layout as a neighbour sliding by dx,
    // and puts a spacer in its place.
    bool takeNeighbour(int row, int column, int dx, QWidget*& neighbour, QRect& target, QWidget*& spacer);

    QWidget* m_rightSpacer = nullptr;
    QWidget* m_leftSpacer = nullptr;
    QWidget* m_leftNeighbour = nullptr;
    QWidget* m_rightNeighbour = nullptr;
    int m_lastIndex = 0;
    bool m_lastAfter = false;
    QTimer m_timer;
    QRect m_leftTarget;
    QRect m_rightTarget;
    TpQBrushItem* m_hiddenItem = nullptr;
};
