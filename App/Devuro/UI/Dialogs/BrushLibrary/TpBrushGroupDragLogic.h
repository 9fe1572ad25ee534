#pragma once

#include <functional>

#include <QObject>
#include <QPointer>
#include <QTimer>

#include "TpDragData.h"
#include "TpQScrollArea.h"

// What a dragged brush-set panel means: each move goes to the library's
// scroll area, which marks where the set would land; above or below the
// list the list scrolls 4 points every 16 ms; the drop goes to the area too.
// One instance, registered under its name on first use.
class TpBrushGroupDragLogic : public QObject, public TpDragLogic
{
    Q_OBJECT
public:
    static const char* const kDragName;
    static constexpr int kScrollStep = 4;
    static constexpr int kScrollInterval = 16;

    static TpBrushGroupDragLogic& instance();

    // The library's list, while its window has one; null clears it.
    void setScrollArea(TpQScrollArea* area);
    TpQScrollArea* scrollArea() const { return m_area; }
    // Where the pointer is, in Qt's screen coordinates; null puts QCursor
    // back.  Tests move a pointer of their own.
    void setPointer(std::function<QPoint()> pointer);

    void onDragStart() override {}
    void onDragMove() override;
    void onDragStop() override;

    // Stops the list's scrolling, before a modal question say.
    void stopScrolling() { m_scrollTimer.stop(); }
    QTimer& scrollTimer() { return m_scrollTimer; }

public slots:
    void updateScrollStatus();

private:
    TpBrushGroupDragLogic();
    QPoint pointer() const;

    QPointer<TpQScrollArea> m_area;
    QTimer m_scrollTimer;
    bool m_scrollUp = false;
    std::function<QPoint()> m_pointer;
};
