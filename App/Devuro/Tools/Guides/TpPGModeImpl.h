/*
 * Ties a mode's handles, snapping and overlay curves together. Handle signals lead to the drag
 * hooks and the undo step, while hovering decides whether the cursor guides show. Changes to lines
 * and guides are gathered as an area that takeDirtyTile hands out and then forgets.
 * determineSnapDirection sets up the calculator for a stroke, and the interpolation and snapping
 * calls afterwards depend on that state, so it must run first.
 */
#pragma once

#include <array>
#include <cmath>
#include <memory>

#include "TpPenEvent.h"
#include "TpPerspGuides.h"
#include "TpPerspGuidesMode.h"
#include "TpVanishPointManip.h"
#include "qoRTBFunction.h"
#include "qoRTBSignal.h"

// What the perspective modes share: N handles for the mode's points, one
// cursor-guide and one construction-line representation, one snap
// calculator, the area of the view left to redraw, the fixed direction, and
// the undo step around each handle drag.  A mode supplies the directions of
// a stroke, how its lines and guides are computed and what a handle drag does.
template <TpPerspectiveGuidesData::_mode Mode, unsigned int N, class CursorRep, class HorizonRep, class Calculator>
class TpPGModeImpl : public TpPerspectiveGuidesMode
{
public:
    // The fixed direction at each step of the cycle; -1 lets the travel choose.
    static constexpr std::array<int, 4> kFixedSnapDirections{-1, 0, 1, 2};

    explicit TpPGModeImpl(TpPerspectiveGuides* tool) : TpPerspectiveGuidesMode(tool)
    {
        using Index = qoRTB::FunctionArgMember<unsigned int, TpPGModeImpl>;
        // Each handle carries the index of its vanishing point. The signals pass it back, so one
        // set of member functions serves all N handles.
        for (unsigned int i = 0; i < N; ++i) {
            m_manips[i] = std::make_unique<TpVanishPointManip>(i);
            TpVanishPointManip& manip = *m_manips[i];
            manip.sigHighlighted.addCallback(new Index(this, &TpPGModeImpl::onManipHighlighted), m_client);
            manip.sigUnhighlighted.addCallback(new Index(this, &TpPGModeImpl::onManipUnhighlighted), m_client);
            manip.sigDragBegin.addCallback(new Index(this, &TpPGModeImpl::onManipDragBeginBase), m_client);
            manip.sigDragEnd.addCallback(new Index(this, &TpPGModeImpl::onManipDragEndBase), m_client);
            manip.sigDragging.addCallback(
                new qoRTB::Function3ArgsMember<unsigned int, Point, unsigned int, TpPGModeImpl>(
                    this, &TpPGModeImpl::onManipDraggingBase),
                m_client);
        }
    }

    int getInterpType() const override { return _getInterpType(m_calculator); }
    qo::Reference<AgSplineRef> getInterpCurve() override { return _getInterpCurve(m_calculator); }

    bool onPenDown(const TpPenEvent& event) override
    {
        if (tool()->isVanishPointsLocked())
            return false;
        // The first handle to accept the pen ends the search, so where handles overlap the lower
        // index is asked first.
        for (const auto& manip : m_manips)
            if (manip->onPenDown(event))
                return true;
        return false;
    }
    bool onPenDrag(const TpPenEvent& event) override
    {
        if (tool()->isVanishPointsLocked())
            return false;
        for (const auto& manip : m_manips)
            if (manip->onPenDrag(event))
                return true;
        return false;
    }
    void onPenUp(const TpPenEvent& event) override
    {
        // There is no lock test here, unlike in pen down and drag, so a handle still gets its pen
        // up if the lock came on during its drag.
        for (const auto& manip : m_manips)
            manip->onPenUp(event);
    }
    void onPenMoveInAir(const TpPenEvent& event) override
    {
        // Event coordinates times the view scale give view pixels: 120 at scale 2 becomes 240.
        m_cursor = Point(event.m_x * event.m_viewScale, event.m_y * event.m_viewScale);
        if (!tool()->isVanishPointsLocked()) {
            // The handle is called before the || is evaluated, so every handle hears of the move
            // even after one has reported a hit. With the operands swapped, the later handles
            // would be skipped. Over a handle the method returns early and leaves the guides as
            // the highlight callbacks set them.
            bool over = false;
            for (const auto& manip : m_manips)
                over = manip->onPenMoveInAir(event) || over;
            if (over)
                return;
        }
        m_showCursorGuides = tool()->isSnappingWithEvent(event);
        if (calculateVisualLinesCoord())
            updateView(false);
    }
    void onViewChanged() override
    {
        // Handles keep screen positions, so a change of view makes them stale although the points
        // on the canvas have not moved.
        for (unsigned int i = 0; i < N; ++i)
            m_manips[i]->setPosition(vanishPointOnScreen(i));
        updateHorizonLines(m_horizon);
    }
    bool isOnManip(const TpPenEvent& event) const override
    {
        if (tool()->isVanishPointsLocked())
            return false;
        const float s = event.m_viewScale;
        for (const auto& manip : m_manips)
            if (manip->hitTest(event.m_x * s, event.m_y * s))
                return true;
        return false;
    }

    bool determineSnapDirection(bool horizonOnly, const Point& start, const Point& current) override
    {
        // The horizon flag must be set before the setup, because a mode's setup may read it to
        // choose its directions, as the fish eye does.
        m_calculator.setHorizon(horizonOnly);
        setupSnapCalculator(start, m_calculator);
        return m_calculator.determineSnapDirection(current);
    }
    void snapTo(float& x, float& y, AgSplineRef* curve) override
    {
        // A mode that returns true has dealt with the point itself; otherwise the calculator moves
        // it.
        if (!_snapTo(m_calculator, x, y, curve))
            m_calculator.snapTo(x, y);
    }

    unsigned int getVisualCurvesCount() const override
    {
        // Construction lines take the first indices and cursor guides follow. With three of each,
        // 0 to 2 are lines and 3 to 5 are guides, and getVisualCurve must split them the same way.
        const unsigned int lines = horizonShown() ? m_horizon.getVisualCurvesCount() : 0;
        return m_showCursorGuides && tool()->canStroke() ? lines + m_cursorRep.getVisualCurvesCount() : lines;
    }
    void getVisualCurve(unsigned int index, float** points, int& count, unsigned char* colour, bool& dashed,
                        bool& closed) override
    {
        // With three lines shown, index 4 is guide 1. When the guides are off, an index past the
        // lines leaves the output arguments untouched.
        const unsigned int lines = horizonShown() ? m_horizon.getVisualCurvesCount() : 0;
        if (index < lines)
            m_horizon.getVisualCurve(index, points, count, colour, dashed, closed);
        else if (m_showCursorGuides)
            m_cursorRep.getVisualCurve(index - lines, points, count, colour, dashed, closed);
    }

    void cycleSnapDirection(bool forward) override
    {
        // Adding 3 modulo 4 steps back without going negative: from step 0, forward gives 1 and
        // backward gives 3, which are directions 0 and 2.
        m_snapDirIndex = (m_snapDirIndex + (forward ? 1 : 3)) % 4;
        m_calculator.setActiveSnapDir(activeSnapDirection());
        m_cursorRep.setActiveSnapDir(activeSnapDirection());
        // The guides change colour but not place, so marking them for redraw is enough and nothing
        // is recomputed.
        m_cursorGuidesDirty = true;
        updateView(false);
    }
    int activeSnapDirection() const override { return kFixedSnapDirections[size_t(m_snapDirIndex)]; }
    void setLocked(bool locked) override
    {
        for (const auto& manip : m_manips)
            manip->setLocked(locked);
    }
    void moveVanishPoint(unsigned int index, const Point& p) override
    {
        TpPerspectiveGuidesData* data = TpPerspectiveGuidesData::fromCurrentDocument();
        if (index >= N || !data)
            return;
        // The new position must be in the data before onVPPositionChanged, since the fish eye's
        // layout reads the centre from there. An index past the handles, or having no document,
        // changes nothing.
        m_manips[index]->setPosition(canvasToScreenCoord(p));
        data->setVanishPointPosition(Mode, index, p);
        onVPPositionChanged(index, p);
        calculateVisualLinesCoord();
        updateView(false);
    }
    // The argument is not used: horizonShown asks the tool, so the tool's own setting has to be
    // changed before this call.
    void setHorizonLinesVisible(bool) override
    {
        if (horizonShown())
            updateHorizonLines(m_horizon);
        updateView(true);
    }
    bool doCursor(int& cursor) override
    {
        // On false the caller's cursor value is left as it was.
        if (!m_showCursorGuides || m_cursorRep.getVisualCurvesCount() == 0)
            return false;
        cursor = 0;
        return true;
    }
    ilTile takeDirtyTile() override
    {
        // The gathered area goes first and is emptied as it is taken. A pending recolouring of the
        // guides keeps its flag and is returned by a later call.
        if (hasArea(m_dirtyTile)) {
            const ilTile tile = m_dirtyTile;
            m_dirtyTile = ilTile();
            return tile;
        }
        if (m_showCursorGuides && m_cursorGuidesDirty) {
            m_cursorGuidesDirty = false;
            return m_cursorRep.getTile();
        }
        return ilTile();
    }

    // The handle of a point; tests and the tool's drags reach it.
    TpVanishPointManip& manip(unsigned int index) { return *m_manips[index]; }
    bool showsCursorGuides() const { return m_showCursorGuides; }

protected:
    void onActivate() override
    {
        // Handles are placed and given their lock state before they are shown, so they do not
        // appear at a stale position.
        updateManipPositions();
        for (const auto& manip : m_manips) {
            manip->setLocked(tool()->isVanishPointsLocked());
            manip->show();
        }
    }
    void onDeactivate() override
    {
        for (const auto& manip : m_manips)
            manip->hide();
    }

    // The point's place on screen; (0, 0) without a document.
    static Point vanishPointOnScreen(unsigned int index)
    {
        const TpPerspectiveGuidesData* data = TpPerspectiveGuidesData::fromCurrentDocument();
        return data ? canvasToScreenCoord(data->getVanishPointPosition(Mode, index)) : Point();
    }

    // Saves the position before the drag so that commitMoveVPCommand can push the old and new
    // values together. A mode whose handles change something else overrides both.
    virtual void initializeMoveVPCommand(unsigned int index)
    {
        if (const TpPerspectiveGuidesData* data = TpPerspectiveGuidesData::fromCurrentDocument())
            m_savedVanishPoint = data->getVanishPointPosition(Mode, index);
    }
    virtual void commitMoveVPCommand(unsigned int index)
    {
        if (const TpPerspectiveGuidesData* data = TpPerspectiveGuidesData::fromCurrentDocument())
            tool()->pushMoveVPCommand(index, m_savedVanishPoint, data->getVanishPointPosition(Mode, index));
    }
    virtual void setupSnapCalculator(const Point& start, Calculator& calculator) = 0;
    virtual ilTile updateHorizonLines(HorizonRep& rep) = 0;
    virtual void updateCursorGuides(CursorRep& rep, const Point& cursor) = 0;
    // Straight segments between the snapped points, along no curve, and the
    // calculator snaps.
    virtual int _getInterpType(const Calculator&) const { return 0; }
    virtual qo::Reference<AgSplineRef> _getInterpCurve(Calculator&) { return nullptr; }
    virtual bool _snapTo(const Calculator&, float&, float&, AgSplineRef*) { return false; }
    virtual void onManipDragBegin(unsigned int index) = 0;
    virtual void onManipDragEnd(unsigned int) {}
    // The pen's movement on screen since the drag began.
    virtual void onManipDragging(unsigned int index, const Point& displacement, unsigned int flags) = 0;
    virtual void onVPPositionChanged(unsigned int, const Point&) {}

    void updateManipPositions()
    {
        for (unsigned int i = 0; i < N; ++i)
            m_manips[i]->setPosition(vanishPointOnScreen(i));
        if (horizonShown())
            updateHorizonLines(m_horizon);
    }

    // Brings the lines and guides up to date, gathering where the view must
    // be redrawn; whether anything changed.
    bool calculateVisualLinesCoord()
    {
        bool changed = false;
        if (horizonShown()) {
            // Joined with what is already waiting, so several updates before one takeDirtyTile
            // lose no area.
            m_dirtyTile = ilTileUnion(m_dirtyTile, updateHorizonLines(m_horizon));
            changed = true;
        }
        if (m_showCursorGuides) {
            // Movement of up to half a pixel on both axes keeps the current guides: 0.4 is
            // ignored, 0.6 on either axis recomputes them.
            const bool moved =
                std::fabs(m_cursor.x - m_lastGuideCursor.x) > 0.5f || std::fabs(m_cursor.y - m_lastGuideCursor.y) > 0.5f;
            const ilTile old = m_cursorRep.getTile();
            // An empty tile means the guides have no place on screen yet, so they are computed
            // even if the pen has not moved.
            const bool blank = old.nx == 0 && old.ny == 0;
            if (!moved && !blank)
                return changed;
            updateCursorGuides(m_cursorRep, m_cursor);
            // Takes in the old place as well as the new one, so the previous guides are erased.
            // This also covers a pending recolouring, hence the flag is dropped below.
            m_dirtyTile = ilTileUnion(m_dirtyTile, ilTileUnion(old, m_cursorRep.getTile()));
            m_cursorGuidesDirty = false;
            m_lastGuideCursor = m_cursor;
            return true;
        }
        const ilTile old = m_cursorRep.getTile();
        if (hasArea(old)) {
            // The guides were switched off: their last place is redrawn once.
            m_dirtyTile = old;
            // The emptied tile keeps this branch from running again, and counts as blank above
            // when the guides come back, even under a pen that has not moved.
            m_cursorRep.clearTile();
            return true;
        }
        return changed;
    }

private:
    static bool hasArea(const ilTile& tile) { return tile.nx > 0 && tile.ny > 0; }
    // A highlighted handle brings up the construction lines even while the tool has them switched
    // off.
    bool horizonShown() const { return tool()->isHorizonLinesVisible() || m_highlighted; }

    void onManipHighlighted(unsigned int)
    {
        // Both flags are set before calculateVisualLinesCoord, which reads them: the lines are
        // brought up to date and the area of the hidden guides is gathered.
        m_highlighted = true;
        m_showCursorGuides = false;
        calculateVisualLinesCoord();
        updateView(true);
    }
    void onManipUnhighlighted(unsigned int)
    {
        m_highlighted = false;
        m_showCursorGuides = true;
        calculateVisualLinesCoord();
        updateView(true);
    }
    void onManipDragBeginBase(unsigned int index)
    {
        // The old value is saved before the mode's own drag code can change anything.
        initializeMoveVPCommand(index);
        onManipDragBegin(index);
    }
    void onManipDraggingBase(unsigned int index, Point displacement, unsigned int flags)
    {
        onManipDragging(index, displacement, flags);
    }
    void onManipDragEndBase(unsigned int index)
    {
        // The mode finishes first, so the commit reads the final position from the document.
        onManipDragEnd(index);
        commitMoveVPCommand(index);
    }

    // Destroyed after the client, which ends the connections first.
    std::array<std::unique_ptr<TpVanishPointManip>, N> m_manips;
    qoRTB::SignalClient m_client;
    Point m_cursor;
    // Where the guides were last computed, which may trail m_cursor by up to half a pixel on each
    // axis.
    Point m_lastGuideCursor;
    bool m_highlighted = false;
    bool m_showCursorGuides = false;
    // Set when the guides need redrawing in place, after a change of the fixed direction.
    bool m_cursorGuidesDirty = false;
    CursorRep m_cursorRep;
    HorizonRep m_horizon;
    Calculator m_calculator;
    ilTile m_dirtyTile;
    // A step from 0 to 3 in kFixedSnapDirections, not the direction itself; step 0 means that none
    // is fixed.
    int m_snapDirIndex = 0;
    Point m_savedVanishPoint;
};
