#pragma once

#include <QScrollArea>

// The scroll area of the brush and colour windows: it asks its window for
// no room (it takes what the other widgets leave), tells the drags where
// they do not auto-scroll, and relays the moves and drop of a dragged brush
// group to its window.
class TpQScrollArea : public QScrollArea
{
    Q_OBJECT
public:
    explicit TpQScrollArea(QWidget* parent = nullptr);
    ~TpQScrollArea() override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The area's global rectangle, unless its owner gives another through
    // parentWidowSize.
    QRect nonAutoScrollRect();
    void groupDragMove(QPoint screenPos);
    void groupDragDrop(QPoint screenPos);

signals:
    void parentWidowSize(QRect& rect);
    void dragMove(QPoint screenPos);
    void dragLeave();
    void dragDrop(QPoint screenPos);
};
