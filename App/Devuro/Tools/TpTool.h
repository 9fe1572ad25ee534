#pragma once

#include <memory>

#include "ilTile.h"
#include "ilXY.h"
#include "qoTool.h"

class EventCompressHelper;
class TpDevuroToolManager;
class TpPenEvent;

// The base of every application tool: the hooks the manager and the commands
// query (pending edits, commit, bake-down, shape-tool and executing state),
// the permission tests for painting and transforming, double-click
// detection, straight and 45-degree constraints, screen damage, and optional
// coalescing of pen drags.  Main thread only.
class TpTool : public qoTool
{
public:
    using Point = ilXYobj<ilXYstruct<float>, float>;

    // With `compress`, pen events routed through deferPen… are coalesced on a
    // 10 ms timer and reach the onHandleDeferPen… overrides.
    TpTool(TpDevuroToolManager* manager, bool compress);
    ~TpTool() override;

    virtual bool isToolExecuting() const { return m_active && m_executing; }
    virtual bool isShapeTool() const { return false; }
    // Ends a pending edit, keeping it when `commit`.
    virtual void BakeDown(bool commit);
    // May the brush paint now: one selected layer, visible, not locked, not
    // text and not a group.
    virtual bool canStroke() const;
    // May the selected layers be transformed.
    virtual bool canXform() const;
    virtual void onHandleDeferPenDown(const TpPenEvent& event);
    virtual void onHandleDeferPenDrag(const TpPenEvent& event);
    virtual void onHandleDeferPenUp(const TpPenEvent& event);
    virtual bool overriddedDisplayFilter() { return false; }
    // The tool holds an edit that commit() would apply.
    virtual bool isPending() { return false; }
    virtual void commit();
    // Moves the point onto the 45-degree diagonal through m_startPoint in its
    // own quadrant, at the larger of its two offsets.
    virtual void constrainPoint(Point& point);
    // Damages the union of this tile and the one of the previous call (shared
    // by every tool), grown by 3 pixels; the first call redraws everything.
    virtual void generateRedraw(ilTile tile);

    // The tool bar shows this tool as active, or no longer.
    void activeToolPaletteIcon(bool active);

    // Hand an event to the compressor; false and dropped without one.
    bool deferPenDown(const TpPenEvent& event);
    bool deferPenDrag(const TpPenEvent& event);
    bool deferPenUp(const TpPenEvent& event);

    // Whether this down (or up) came within 0.4 s of the previous one; downs
    // and ups are timed apart.
    bool checkDoubleClick(bool down);
    // Seconds of the tools' clock.
    double get_time() const;
    TpDevuroToolManager* devuroToolManager() const;

    // The event's backing-pixel point, or with Shift held the point moved to
    // the horizontal or vertical through `start`, whichever is nearer.
    static void getHorizontalOrVerticalPoint(const TpPenEvent& event, const Point& start, Point& out);
    // Whether every point (x, y pairs in view pixels) lies on the part of the
    // canvas that the view shows.
    static bool arePointsInsideVisibleCanvas(const float* xy, int count);
    // Damages and updates the bounding box of the points.
    static void updateScreenRegion(const float* xy, int count);

    // Forgets the tile shared by generateRedraw.  Tests only.
    static void resetSharedRedrawTile();

protected:
    void connectEventCompressHelperSignals(bool connect);

    bool m_executing = false;
    Point m_startPoint{};
    double m_lastDownTime = 0;
    double m_lastUpTime = 0;
    bool m_isDoubleClick = false;
    bool m_commitOnExit = true;

private:
    std::unique_ptr<EventCompressHelper> m_compressor;
};
