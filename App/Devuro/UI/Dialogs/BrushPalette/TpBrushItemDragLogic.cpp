/*
 * Turns the pointer's path during a brush drag into calls on the registered grids, the scrolling
 * of an area and the choice of drag image. Start readies the grids and puts those of the source's
 * kind first; each move picks a grid, a scroll band or the delete countdown; stop ends in a drop,
 * a deletion or a cancel. The two timers carry on while the pointer rests, so they must be stopped
 * before a drop or a question. Grids and areas are held as plain pointers and must unregister
 * before they are destroyed.
 */
#include "TpBrushItemDragLogic.h"

#include <algorithm>
#include <cstdlib>

#include <QCursor>
#include <QLabel>
#include <QScrollBar>

#include "TpBrushLibraryController.h"
#include "TpBrushManager.h"
#include "TpDrag.h"
#include "TpQBrushItem.h"
#include "TpQGroupBase.h"
#include "TpQScrollArea.h"
#include "TpQt.h"
#include "qoResourceManager.h"

TpBrushItemDragLogic* TpBrushItemDragLogic::instance()
{
    // The initializer runs once, so creation and registration go together; an object made directly
    // through the constructor is not registered with the drag manager.
    static TpBrushItemDragLogic* sLogic = [] {
        // Lives to the process end, as the drag manager that holds it.
        auto* logic = new TpBrushItemDragLogic();
        TpDrag::instance()->registerLogic(TpQBrushItem::kDragName, logic);
        return logic;
    }();
    return sLogic;
}

TpBrushItemDragLogic::TpBrushItemDragLogic()
{
    // The delete timer fires once for each start, while the scroll timer repeats until it is
    // stopped.
    m_deleteTimer.setSingleShot(true);
    m_deleteTimer.setInterval(kDeleteDelay);
    m_scrollTimer.setInterval(kScrollInterval);
    connect(&m_deleteTimer, &QTimer::timeout, this, &TpBrushItemDragLogic::updateToDeleteStatus);
    connect(&m_scrollTimer, &QTimer::timeout, this, &TpBrushItemDragLogic::updateScrollStatus);
}

TpBrushItemDragLogic::~TpBrushItemDragLogic() = default;

void TpBrushItemDragLogic::registerGroup(TpQGroupBase* group)
{
    if (group && !m_groups.contains(group))
        m_groups.append(group);
}

void TpBrushItemDragLogic::unregisterGroup(TpQGroupBase* group)
{
    m_groups.removeAll(group);
    // The hovered grid is called on the next move, so a grid that goes away in mid-drag must be
    // forgotten here too.
    if (m_hoverGroup == group)
        m_hoverGroup = nullptr;
}

void TpBrushItemDragLogic::registerScrollArea(TpQScrollArea* area)
{
    if (area && !m_scrollAreas.contains(area))
        m_scrollAreas.append(area);
}

void TpBrushItemDragLogic::unregisterScrollArea(TpQScrollArea* area)
{
    m_scrollAreas.removeAll(area);
    if (m_scrollingArea == area) {
        m_scrollingArea = nullptr;
        m_scrollTimer.stop();
    }
}

void TpBrushItemDragLogic::setPointerPosition(PointerPosition position)
{
    m_pointer = std::move(position);
}

void TpBrushItemDragLogic::setDeletePermission(DeletePermission permission)
{
    m_mayDelete = std::move(permission);
}

bool TpBrushItemDragLogic::mayDelete(unsigned int brushId) const
{
    // An unset permission is an empty function, and calling that would throw; it counts as a
    // refusal.
    return m_mayDelete && m_mayDelete(brushId);
}

QPixmap TpBrushItemDragLogic::getHoverIcon(double ratio, bool disabled)
{
    const bool dense = ratio > 1;
    const wchar_t* name = disabled ? (dense ? L"brush_op_delete_disable@2x.png" : L"brush_op_delete_disable.png")
                                   : (dense ? L"brush_op_delete_bg@2x.png" : L"brush_op_delete_bg.png");
    QPixmap icon = TpQt::asQPixmap(qoResourceManager::makeMeTheOne()->loadImage(qoString::IString(name), true));
    // A ratio of 1.5 also takes the @2x picture, which is then drawn at half its pixel size.
    icon.setDevicePixelRatio(dense ? 2 : 1);
    return icon;
}

void TpBrushItemDragLogic::sortGroup(const TpQGroupBase* like)
{
    if (!like)
        return;
    // Compares the exact class, so a subclass of the given grid's class does not match. The
    // partition is stable: within both halves the grids keep their earlier order, which decides
    // between overlapping ones.
    std::stable_partition(m_groups.begin(), m_groups.end(), [like](const TpQGroupBase* group) {
        return group->metaObject() == like->metaObject();
    });
}

void TpBrushItemDragLogic::onDragStart()
{
    m_hoverGroup = nullptr;
    for (TpQGroupBase* group : m_groups)
        group->prepareDrag();
    TpDrag* drag = TpDrag::instance();
    // The button's parent must itself be a grid; otherwise the cast gives null and the order stays
    // as it was.
    if (QWidget* source = drag->source())
        sortGroup(qobject_cast<const TpQGroupBase*>(source->parentWidget()));
    // The marker a release away from every grid would mean, dimmed for a
    // brush that stays.
    if (auto* item = qobject_cast<TpQBrushItem*>(drag->source()))
        drag->imageLabel(1)->setPixmap(getHoverIcon(item->devicePixelRatioF(), !mayDelete(item->brushId())));
    m_lastPosition = m_pointer ? m_pointer() : QCursor::pos();
}

TpQGroupBase* TpBrushItemDragLogic::targetAt(QPoint pointer) const
{
    for (TpQGroupBase* group : m_groups)
        if (group->containsDrag(pointer))
            return group;
    return nullptr;
}

TpQScrollArea* TpBrushItemDragLogic::bandAt(QPoint p, bool& up) const
{
    for (TpQScrollArea* area : m_scrollAreas) {
        const QRect r = area->nonAutoScrollRect();
        if (p.x() < r.left() || p.x() > r.right())
            continue;
        // With a rectangle from top 100 to bottom 499, y from 40 to 99 scrolls up and y from 500
        // to 559 scrolls down. Inside the rectangle there is no scroll.
        if (p.y() >= r.top() - kScrollBand && p.y() < r.top()) {
            up = true;
            return area;
        }
        if (p.y() > r.bottom() && p.y() <= r.bottom() + kScrollBand) {
            up = false;
            return area;
        }
    }
    return nullptr;
}

void TpBrushItemDragLogic::onDragMove()
{
    TpDrag* drag = TpDrag::instance();
    const QPoint p = m_pointer ? m_pointer() : QCursor::pos();
    // Across plus down, not the straight line: a step of 2 and 1 gives 3 and is still, a step of 2
    // and 2 gives 4 and is not.
    const int distance = std::abs(p.x() - m_lastPosition.x()) + std::abs(p.y() - m_lastPosition.y());
    m_lastPosition = p;

    bool still = false;
    bool overFullGroup = false;
    TpQGroupBase* group = targetAt(p);
    if (group && !group->bGroupFull()) {
        m_scrollTimer.stop();
        if (m_hoverGroup == group) {
            group->brushDragMove(group->mapFromGlobal(p));
        } else {
            // The old grid gets a last move and its leave before the new one is entered, so no two
            // grids are hovered at once.
            if (m_hoverGroup) {
                m_hoverGroup->brushDragMove(m_hoverGroup->mapFromGlobal(p));
                m_hoverGroup->brushDragLeave();
            }
            group->brushDragEnter(group->mapFromGlobal(p));
            if (m_hoverGroup)
                group->brushDragMove(group->mapFromGlobal(p));
        }
        m_deleteTimer.stop();
        m_hoverGroup = group;
    } else {
        if (group) {
            m_scrollTimer.stop();
            overFullGroup = true;
        }
        still = distance < kStillDistance;
        if (m_hoverGroup) {
            m_hoverGroup->brushDragMove(m_hoverGroup->mapFromGlobal(p));
            m_hoverGroup->brushDragLeave();
            m_hoverGroup = nullptr;
        }
        bool up = false;
        if (TpQScrollArea* area = bandAt(p, up)) {
            m_scrollUp = up;
            m_scrollingArea = area;
            if (!m_scrollTimer.isActive())
                m_scrollTimer.start();
            m_deleteTimer.stop();
            drag->setCursorStatus(TpDragData::kShowImage);
            // Returns ahead of the common ending below, which would stop the scroll timer just
            // started.
            return;
        }
        if (overFullGroup)
            m_deleteTimer.stop();
        else if (!m_deleteTimer.isActive())
            m_deleteTimer.start();
    }
    m_scrollTimer.stop();
    m_scrollingArea = nullptr;
    // Once shown, the marker survives a tremble of the hand; a step of kStillDistance or more
    // brings the brush image back, and the countdown started above has to run out again.
    const bool keepMarker = drag->cursorStatus() == TpDragData::kShowSecondImage && still;
    drag->setCursorStatus(keepMarker ? TpDragData::kShowSecondImage : TpDragData::kShowImage);
}

void TpBrushItemDragLogic::stopTimers()
{
    m_scrollingArea = nullptr;
    m_hoverGroup = nullptr;
    m_deleteTimer.stop();
    m_scrollTimer.stop();
}

void TpBrushItemDragLogic::onDragStop()
{
    TpDrag* drag = TpDrag::instance();
    const QPoint p = m_pointer ? m_pointer() : QCursor::pos();
    TpQGroupBase* target = targetAt(p);
    // A full grid takes no drop, so a release over it goes on to the cancel below.
    if (target && target->bGroupFull())
        target = nullptr;
    auto* item = qobject_cast<TpQBrushItem*>(drag->source());
    if (item)
        item->releaseMouse();
    if (target) {
        stopTimers();
        target->brushDrop(target->mapFromGlobal(p));
        return;
    }
    // The question below runs a loop of its own: no tick of this drag may
    // reach the grids while it is open.
    stopTimers();
    // stopTimers() leaves the cursor status alone, so it still tells whether the marker was
    // showing at the release.
    if (item && drag->cursorStatus() == TpDragData::kShowSecondImage && mayDelete(item->brushId())) {
        // Read before the call, because the button may be gone once the question has been
        // answered.
        const unsigned int id = item->brushId();
        if (TpBrushLibraryController* library = TpBrushLibraryController::instance())
            library->deleteCustomBrush(id);
        // A brush that is gone needs no cancel; if the user declined, it is still valid and the
        // drag is cancelled like any other.
        if (!TpBrushManager::theOne().isValid(id))
            return;
    }
    // The grids are asked again: the question may have rebuilt some.
    const QList<TpQGroupBase*> groups = m_groups;
    // Walks a copy, as dragCancel() might change the registration, and checks the live list so
    // that a grid unregistered meanwhile is not called.
    for (TpQGroupBase* group : groups)
        if (m_groups.contains(group))
            group->dragCancel();
}

void TpBrushItemDragLogic::updateToDeleteStatus()
{
    TpDrag::instance()->setCursorStatus(TpDragData::kShowSecondImage);
}

void TpBrushItemDragLogic::updateScrollStatus()
{
    if (!m_scrollingArea)
        return;
    QScrollBar* bar = m_scrollingArea->verticalScrollBar();
    const int value = bar->value() + (m_scrollUp ? -kScrollStep : kScrollStep);
    // At value 2 a step up gives -2, which is cut to the minimum, so the scroll simply rests at
    // either end.
    bar->setValue(std::clamp(value, bar->minimum(), bar->maximum()));
}
