#pragma once

#include <map>

#include <QPoint>
#include <QPointer>

#include "TpDragData.h"

class QLabel;
class QWidget;

// The image that follows the cursor while a brush or a brush group is
// dragged between windows.  The drag itself is made by its source from
// mouse events; the logic registered under the drag's name decides what it
// means.  The image's window lets all input through, so that the widget
// under the cursor can be found as the drop target.
class TpDrag
{
public:
    static TpDrag* instance();

    TpDrag();
    TpDrag(const TpDrag&) = delete;
    TpDrag& operator=(const TpDrag&) = delete;
    // Touches no widget: the image's window is a top-level that the Qt
    // application deletes with itself.
    ~TpDrag();

    // The first logic registered under a name stays.
    void registerLogic(const char* name, TpDragLogic* logic);
    // Without a logic under the data's name nothing starts.
    void startDrag(const TpDragData& data);
    // Each mouse move of the drag: the logic first, then the image.
    void onDragMove();
    void setCursorStatus(TpDragData::DragCursorStatus status);
    void stopDrag();

    bool isDragging() const { return m_logic != nullptr; }
    // The widget being dragged, for the logic to read.
    QWidget* source() const { return m_source; }
    int cursorStatus() const { return m_cursorStatus; }
    QWidget* window();
    QLabel* imageLabel(int which);

private:
    void moveToCursor();

    TpDragLogic* m_logic = nullptr;
    std::map<const char*, TpDragLogic*> m_logics;
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_source;
    QPoint m_hotSpot;
    QLabel* m_labels[2] = {nullptr, nullptr};
    int m_cursorStatus = TpDragData::kShowImage;
};
