#pragma once

#include <QPoint>
#include <QSize>

class QPixmap;
class QWidget;

// What a drag between the brush windows starts with.
struct TpDragData
{
    // Which image the drag shows: the normal one, the second one (a drop
    // would delete the brush), or, for any other value, none.
    enum DragCursorStatus
    {
        kShowImage = 0,
        kShowSecondImage = 1,
        kShowNone = 2
    };

    // The name the logic was registered under; the same address, not only
    // the same text.
    const char* logicName = nullptr;
    QWidget* source = nullptr;
    // The image's point that stays under the cursor.
    QPoint hotSpot;
    QPixmap* image = nullptr;
    QPixmap* secondImage = nullptr;
    // Of the drag window and both images.
    QSize size{-1, -1};
};

// What a drag means, told of its start, every move and its end.
class TpDragLogic
{
public:
    virtual void onDragStart() = 0;
    virtual void onDragMove() = 0;
    virtual void onDragStop() = 0;

protected:
    ~TpDragLogic() = default;
};
