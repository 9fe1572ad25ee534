#pragma once

#include <functional>
#include "qoRTBSignal.h"
#include "qoToolManager.h"

struct PaintColor;
class TpPenEvent;
class TpScrollBarMessage;

// The application's one tool manager: it registers the canvas tools, carries
// the pen and view signals that the canvas view controller emits and the
// tools subscribe to, and answers the mode exits, undo and redo hooks and
// queries of the menus, commands and panes.  Tools that are not built yet are
// not registered, and every operation answers as if they were absent.  Main
// thread only.
class TpDevuroToolManager : public qoToolManager
{
public:
    // Created on first use; kept until the process ends.
    static TpDevuroToolManager* instance();
    // The manager when it was made; null before, and made by nothing.
    static TpDevuroToolManager* existing();
    // Deletes the singleton's tools and makes a fresh manager at the next
    // instance() call.  Tests only.
    static void resetForTests();
    // Adds the tools of the components above this one (the guides) to the
    // manager if it is made, and to each one made later before its brush
    // starts: registering them makes no manager, whose brush would start
    // before its pucks are there to be enabled.
    using ToolMaker = void (*)(TpDevuroToolManager&);
    static void setMoreTools(ToolMaker maker);

    // A request for the layer transform (4) is served by the quick transform
    // tool (32) once it is registered, told to transform the whole layer;
    // every other id as the base does.
    void activateTool(unsigned id) override;
    void activateBrushTool() { activateTool(kBrushTool); }
    void activateDrawingTool();
    int toolForSelectedBrush() const;

    // Mode exits; each ends the pending edits of the tools that are there.
    void exitProblemModes(bool commit);
    void bakeDownEditTools(bool commit);
    void bakeDownDrawingTools(bool commit);
    void exitModalessTools();
    void deactivateEllipseRulerTools();
    // Commits every pending tool; whether any was committed.
    bool commitCommand();
    // Switches the shape tools that are on off, remembering the last one,
    // and on again while the brush is active.
    void deactivateShapeTools();
    void reactivateShapeTools();

    // Called after the document undid or redid a step: a selection or crop
    // the step brought back becomes the active tool again.
    void onUndo();
    void onRedo();
    // Activates the rectangle or lasso selection when it is ready to
    // transform, its proxy begun on the current layer, or else the crop tool
    // when it is ready; whether it activated one.
    bool activateSelectToolIfNecessary();
    // A transform preview of the current layer alone.  The stack takes both
    // of its signals over, whether or not the proxy begins.
    static void beginCurrentLayerProxy();
    // Brings the layer transform tool back when a step left a transform
    // waiting; whether it is there.
    bool activateLayerTransformToolIfNecessary();

    // Synthetic pen events at the canvas view's cursor location: pressure 0,
    // mouse, the view's scale.
    void fakeMoveInAirEvent();
    void fakePenDown();
    void fakePenUp();
    bool isFakePenDown() const { return m_fakePenDown; }

    // A colour chosen anywhere goes to the listener (the fill tool's, while
    // it lives); an empty one takes none.
    using ColorListener = std::function<void(const PaintColor&, void*)>;
    void notifyColorChanged(const PaintColor& color, void* originator);
    void setColorListener(ColorListener listener) { m_colorListener = std::move(listener); }
    void onCurrentLayerChanged() {}

    bool newSelectToolUsed() const { return true; }
    bool isFloodFillActive() const;
    bool lineShapeToolIsActive() const;
    bool lineShapeToolIsExecuting() const;
    bool overriddedDisplayFilter() const;

    // The application is shutting down: the tools go, the manager stays.
    void OnAppShutdown() { deleteAllTools(); }

    enum ToolId : unsigned {
        kBrushTool = 0,
        kRectSelectTool = 2,
        kTransformLayerTool = 4,
        kLassoTool = 6,
        kFloodFillTool = 28,
        kCropTool = 31,
        kQuickTransformLayerTool = 32,
    };

    qoRTB::SignalArg<const TpPenEvent&> sigPenDown;
    qoRTB::SignalArg<const TpPenEvent&> sigPenDrag;
    qoRTB::SignalArg<const TpPenEvent&> sigPenUp;
    qoRTB::SignalArg<const TpPenEvent&> sigPenMoveInAir;
    qoRTB::SignalArg<const TpPenEvent&> sigPenOverZavedu;
    qoRTB::SignalVoid sigPenFlip;
    qoRTB::SignalVoid sigPenUnflip;
    qoRTB::SignalVoid sigClearPreview;
    qoRTB::SignalArg<const TpScrollBarMessage&> sigScrollBar;
    qoRTB::SignalVoid sigUpdateScrollBar;
    qoRTB::SignalVoid sigViewResized;
    qoRTB::SignalArg<const TpPenEvent&> sigFakePenDown;
    qoRTB::SignalArg<const TpPenEvent&> sigFakePenUp;

private:
    TpDevuroToolManager();
    // The synthetic event at the cursor, and whether it is over the tool ring.
    TpPenEvent cursorEvent(bool& overZavedu) const;
    // Activates the tool with the canvas redraw blocked.
    void activateWithoutRedraw(unsigned id);

    int m_lastShapeToolId = -1;
    bool m_fakePenDown = false;
    ColorListener m_colorListener;
};
