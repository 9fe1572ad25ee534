#pragma once

#include <memory>
#include <vector>

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QTimer>

class QLabel;
class TpQColorGroup;
class TpQColorItem;
class TpQScrollArea;

// The drag of a swatch copy between the colour editor's groups: a floating
// image follows the pointer (30 pixels above it for touch), the group under
// it shows the target swatch checked, the swatch area scrolls while the
// pointer lies in a 30-pixel band above or below it, and the drop goes to the
// first group that takes it.  One for the process.
class TpQColorGroupItemDrag : public QObject
{
    Q_OBJECT
public:
    static TpQColorGroupItemDrag* instance();

    void registerGroup(TpQColorGroup* group);
    void unregisterGroup(TpQColorGroup* group);
    void registerScrollArea(TpQScrollArea* area);

    // Takes the copy over until the drag ends.
    void startDrag(TpQColorItem* item);
    void onDragMove(QPoint global);
    void endDrag(QPoint global);

    TpQColorItem* draggedItem() const { return m_draggedItem.get(); }
    void setTouchOffset(int offset) { m_touchOffset = offset; }
    QLabel* dragLabel() const { return m_dragLabel; }
    bool isScrolling() const { return m_scrollTimer.isActive(); }

public slots:
    void updateScrollStatus();

private:
    TpQColorGroupItemDrag();
    void moveLabel(QPoint global);

    int m_iconSize = 33;
    std::unique_ptr<TpQColorItem> m_draggedItem;
    std::vector<TpQColorGroup*> m_groups;
    std::vector<QPointer<TpQScrollArea>> m_scrollAreas;
    TpQColorGroup* m_hoveredGroup = nullptr;
    QTimer m_scrollTimer;
    QPointer<TpQScrollArea> m_scrollArea;
    bool m_scrollUp = false;
    QLabel* m_dragLabel = nullptr;
    QPoint m_lastCursorPos;
    int m_touchOffset = 0;
};
