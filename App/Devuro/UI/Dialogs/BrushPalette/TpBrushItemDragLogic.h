#pragma once

#include <functional>

#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QTimer>

#include "TpDragData.h"

class TpQGroupBase;
class TpQScrollArea;

// What a dragged brush button means ("BrushItem_Drag"): over a brush grid
// that takes it, an insertion gap and, on release, a move of the brush
// there; held still for a second away from every grid, the delete marker
// and, on release, the question whether to delete the brush; in the bands
// of 60 points above and below a registered scroll area, a scroll of 4
// points every 16 ms.  Grids and scroll areas register themselves while
// they exist; the library's set panels and scroll area do so the same way
// as the palette's.  Main thread only.
class TpBrushItemDragLogic : public QObject, public TpDragLogic
{
    Q_OBJECT
public:
    static constexpr int kDeleteDelay = 1000;
    static constexpr int kScrollInterval = 16;
    static constexpr int kScrollStep = 4;
    static constexpr int kScrollBand = 60;
    // A move shorter than this (across plus down) counts as holding still.
    static constexpr int kStillDistance = 4;

    // The one logic, registered with the drag manager on the first call.
    static TpBrushItemDragLogic* instance();

    TpBrushItemDragLogic();
    ~TpBrushItemDragLogic() override;

    // The first registered grid that contains the pointer is the one that
    // takes a drop.  Unregistering forgets it also as the hovered grid.
    void registerGroup(TpQGroupBase* group);
    void unregisterGroup(TpQGroupBase* group);
    void registerScrollArea(TpQScrollArea* area);
    void unregisterScrollArea(TpQScrollArea* area);
    const QList<TpQGroupBase*>& groups() const { return m_groups; }

    // The pointer's global position the logic reads; by default the
    // cursor's.  Tests move a pointer of their own.
    using PointerPosition = std::function<QPoint()>;
    void setPointerPosition(PointerPosition position);
    // Whether a brush may be deleted by dropping it away from every grid;
    // by default none may.
    using DeletePermission = std::function<bool(unsigned int brushId)>;
    void setDeletePermission(DeletePermission permission);
    bool mayDelete(unsigned int brushId) const;

    // The drag's second image for a brush button: the delete marker, or its
    // dimmed form for a brush that may not be deleted; at ratio above 1 the
    // high-density picture.
    QPixmap getHoverIcon(double ratio, bool disabled);
    // Grids of the same kind as the given one are tried first, so that a
    // drag from the palette prefers the palette where windows overlap.
    void sortGroup(const TpQGroupBase* like);

    void onDragStart() override;
    void onDragMove() override;
    void onDragStop() override;

    TpQGroupBase* hoverGroup() const { return m_hoverGroup; }
    TpQScrollArea* scrollingArea() const { return m_scrollingArea; }
    bool scrollsUp() const { return m_scrollUp; }
    QTimer& deleteTimer() { return m_deleteTimer; }
    QTimer& scrollTimer() { return m_scrollTimer; }

public slots:
    // The delete timer's end: the delete marker replaces the brush.
    void updateToDeleteStatus();
    // A scroll timer tick: the scrolling area moves by kScrollStep.
    void updateScrollStatus();

private:
    TpQGroupBase* targetAt(QPoint pointer) const;
    // The scroll area whose band holds the pointer, with the direction.
    TpQScrollArea* bandAt(QPoint pointer, bool& up) const;
    void stopTimers();

    QList<TpQGroupBase*> m_groups;
    QList<TpQScrollArea*> m_scrollAreas;
    TpQGroupBase* m_hoverGroup = nullptr;
    TpQScrollArea* m_scrollingArea = nullptr;
    QPoint m_lastPosition;
    QTimer m_deleteTimer;
    QTimer m_scrollTimer;
    bool m_scrollUp = false;
    PointerPosition m_pointer;
    DeletePermission m_mayDelete;
};
