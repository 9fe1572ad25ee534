/*
 * Turns pen gestures, held keys and edit commands into changes of one selection mask, and hands
 * each finished change on to the paint engine. Pen events come in through the manager's signals,
 * are deferred, and go to the running action; the down, drag and up steps then build an outline in
 * layer-stack pixels, which doUp turns into mask coverage when it is large enough. Commands take
 * the same way through an action, so that they are recorded, while the perform methods do the
 * work. A mask change sits between newUndoOp and finishUndoOp, with the mask command put into the
 * group before the mask is touched and updatePaintCoreMask or an engine clear after it. Drawing,
 * moving and a pending polyline are separate flags that the steps test before they act.
 */
#include "TpSelectNew.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "MaskImageManager.h"
#include "PaintManager.h"
#include "TpClipboard.h"
#include "TpCoords.h"
#include "TpCopiedImageInfoManager.h"
#include "TpCropCommand.h"
#include "TpDevuroDocument.h"
#include "TpDevuroToolManager.h"
#include "TpDocumentManager.h"
#include "TpOperateMaskImgCommand.h"
#include "TpPaintCoreCommand.h"
#include "TpPenEvent.h"
#include "TpQuickTransformLayerTool.h"
#include "TpRazereVivaController.h"
#include "TpSelectActions.h"
#include "TpSelectOptionsController.h"
#include "TpSelectionMaskTransfer.h"
#include "TpSelectionSupport.h"
#include "TpToolNeighbours.h"
#include "TpTransformLayerTool.h"
#include "ilPixel.h"
#include "ilSmartImage.h"
#include "ilVQMemoryImg.h"
#include "qoAlertMessage.h"
#include "qoBusyCursor.h"
#include "qoPlaybackManager.h"
#include "qoTimer.h"
#include "qoResourceManager.h"
#include "qoUndoGroup.h"
#include "qoUndoManager.h"

using namespace TpSelectionSupport;

namespace {

// The result can be null, and the callers here test it before they use it.
TpRazereVivaController* controller() { return view(); }

constexpr int kRemoveKey = 9000;
constexpr int kAddKey = 9001;
// kLeftKey to kDownKey is a run of four consecutive commands: onStateKeyDown subtracts kLeftKey to
// index its step table, so 9005 gives entry 0 and 9008 entry 3.
constexpr int kLeftKey = 9005;
constexpr int kDownKey = 9008;
constexpr int kMoveCursor = 15;
constexpr int kLockedCursor = 33;
// Shapes whose screen box holds no more pixels than this are dropped.
constexpr float kSmallestArea = 64;
// Compared with a squared distance in layer-stack pixels, so no root is needed: the limit is 10
// pixels, not included. A pen 6 and 7 pixels off (85) is close, one 6 and 8 off (100) is not.
// onDown and DoCursor share it, so that the closing cursor shows where a click closes.
constexpr float kCloseDistanceSquared = 100;

// What the tool ring and the cursor show for one shape. setToolIndicator puts its high density
// suffix in front of the last four characters of the name, so the indicator has to end in a dot
// and a three-letter extension.
struct ShapeLook
{
    const wchar_t* indicator;
    int cursors[3]; // plain, add, remove
};

// Indexed directly by m_shapeType, so the rows follow the order of the shape values. There are
// six, which is why performChangeShapeType limits a shape to 0 to 5; a new shape needs a row here
// and a wider limit there.
const ShapeLook kLooks[] = {
    {L"CurrentTool_select_rectangular.png", {2, 3, 4}}, {L"CurrentTool_select_elliptical.png", {2, 3, 4}},
    {L"modeIndicator_lasso.png", {5, 6, 7}},            {L"CurrentTool_polygonalLasso.png", {8, 9, 10}},
    {L"CurrentTool_magicWand.png", {12, 13, 14}},       {L"CurrentTool_select_rectangular.png", {2, 3, 4}},
};

// The cast drops the fraction, so adding a half rounds coordinates from zero upwards to the
// nearest pixel: 2.4 gives 2 and 2.5 gives 3.
int roundedCoord(float v) { return int(v + 0.5f); }

bool finite(float x, float y) { return std::isfinite(x) && std::isfinite(y); }

// The tile of a one-channel coverage image as bytes, row by row.
std::vector<std::uint8_t> coverageBytes(ilImage* image, const ilTile& box)
{
    // One byte a pixel, the first belonging to the box's own corner and not to the canvas's. The
    // size is multiplied as size_t, so that a large box does not overflow an int; the callers have
    // already turned an empty box away.
    std::vector<std::uint8_t> bytes(std::size_t(box.nx) * std::size_t(box.ny), 0);
    image->getSubTile3D(box.x, box.y, 0, box.nx, box.ny, 1, bytes.data(), box.x, box.y, 0, box.nx, box.ny, 1, nullptr);
    return bytes;
}

// Four-channel pixels weighed by the coverage (premultiplied colour scales
// with its alpha).
void weigh(std::uint8_t* pixels, const std::vector<std::uint8_t>& coverage)
{
    // The coverage sets the length, so pixels must hold four bytes for each entry. Adding 127
    // rounds the division: 200 at coverage 128 is 25727 / 255, which gives 100. Coverage 255
    // leaves a value as it is and 0 clears it. Alpha is scaled with the colours, which keeps the
    // pixel premultiplied.
    for (std::size_t i = 0; i < coverage.size(); ++i)
        for (int c = 0; c < 4; ++c)
            pixels[4 * i + c] = std::uint8_t((unsigned(pixels[4 * i + c]) * coverage[i] + 127) / 255);
}

} // namespace

TpSelectNew::TpSelectNew(TpDevuroToolManager* manager)
    : TpTool(manager, true), m_optionsController(std::make_unique<TpSelectOptionsController>(this))
{
}

TpSelectNew::~TpSelectNew()
{
    // Null takes the tool's place under its id, so that the link does not lead to a destroyed
    // object.
    TpSelectToolLink::install(kToolId, nullptr);
}

// Null when there is no manager yet, or when what is registered under the id is missing or of
// another type; callers have to test it.
TpSelectNew* TpSelectNew::find()
{
    TpDevuroToolManager* manager = TpDevuroToolManager::existing();
    return manager ? dynamic_cast<TpSelectNew*>(manager->getTool(kToolId)) : nullptr;
}

// The way to the selection for the code below: the transfer may first pull the engine's mask, so
// work does not start from an outdated one. The reference belongs to the keeper.
// updatePaintCoreMask is the opposite direction and has to follow a change made through it.
MaskImage& TpSelectNew::mask()
{
    MaskImageManager& keeper = *MaskImageManager::instance();
    TpSelectionMaskTransfer::pullIfNeeded(keeper);
    return *keeper.paintCoreSelectionMaskImage();
}

// ---- lifecycle --------------------------------------------------------------

void TpSelectNew::connectSignals(bool connect)
{
    // Asking for the state already in force does nothing, so init, resume, pause and exit can
    // follow each other in any order. Without this test a second connect would add every handler
    // again and each pen event would be handled twice.
    TpDevuroToolManager* manager = devuroToolManager();
    if (!manager || connect == hookedUpSignals())
        return;
    if (connect) {
        using Handler = qoRTB::FunctionArgMember<const TpPenEvent&, TpSelectNew>;
        manager->sigPenMoveInAir.addCallback(new Handler(this, &TpSelectNew::onPenMoveInAir), m_signalClient);
        manager->sigPenDown.addCallback(new Handler(this, &TpSelectNew::onPenDown), m_signalClient);
        manager->sigPenDrag.addCallback(new Handler(this, &TpSelectNew::onPenDrag), m_signalClient);
        manager->sigPenUp.addCallback(new Handler(this, &TpSelectNew::onPenUp), m_signalClient);
    } else {
        for (qoRTB::SignalBase* signal : std::initializer_list<qoRTB::SignalBase*>{
                 &manager->sigPenMoveInAir, &manager->sigPenDown, &manager->sigPenDrag, &manager->sigPenUp})
            signal->disconnectInstance(this);
    }
    setHookedUpSignals(connect);
    connectEventCompressHelperSignals(connect);
}

bool TpSelectNew::init()
{
    doInit();
    m_optionsController->activateOptionsPanel();
    activeToolPaletteIcon(true);
    return true;
}

void TpSelectNew::doInit()
{
    // Every activation starts in replace mode.
    m_operationMode = m_savedOperationMode = MaskImage::Replace;
    // A key released while another tool was active reports nothing here, so a flag left set would
    // keep its mode in force with no release to end it.
    m_removeKeyHeld = m_addKeyHeld = false;
    connectSignals(true);
    m_undoGroup = nullptr;
    // One action lives from here to doExit and collects the steps made in between. begin has to
    // come before any step is given to it.
    if (!m_action) {
        m_action = std::make_unique<TpSelectActionNew>(true);
        m_action->begin(0, 0);
    }
    setToolIndicator();
    DoCursor(0, 0);
}

bool TpSelectNew::exit()
{
    // Only a real exit closes the options panel and the palette icon. doSwitchToTransformTool
    // calls doExit alone, so both stay as they are during the hand-over.
    doExit();
    m_optionsController->deactivateOptionsPanel();
    activeToolPaletteIcon(false);
    return true;
}

void TpSelectNew::doExit()
{
    // A hand-over still waiting would otherwise fire after the tool has been left and run doExit a
    // second time.
    if (m_handOverTimer)
        m_handOverTimer->stop();
    // The order matters. The polyline goes first, as endMoveSelection refuses to work while a
    // shape is being drawn, and an unfinished move is ended while m_action still exists, so that
    // endKeyMove can record it. Only then is the action finished and its ownership given up to the
    // playback manager.
    discardPendingPolyline();
    if (m_movingByKeys)
        endKeyMove();
    else
        endMoveSelection();
    connectSignals(false);
    if (m_action) {
        m_action->finish(0, 0);
        qoPlaybackManager::instance()->addAction(m_action.release(), false);
    }
    resetDrawingState();
    m_classicMode = false;
    if (isActiveFlagSet())
        setInActive();
}

void TpSelectNew::switchToTransformToolIfnecessary()
{
    if (!m_classicMode || !TpToolNeighbours::theOne().canUseDistortTool())
        return;
    // After the current event, which is still inside this tool.
    if (!m_handOverTimer) {
        // Made once and kept: the callback is added together with the timer, so a later hand-over
        // only starts it again and does not add a second call.
        m_handOverTimer = std::make_unique<qoTimer>(0, this, false);
        m_handOverTimer->fireSignal().addCallback(
            new qoRTB::FunctionVoidMember<TpSelectNew>(this, &TpSelectNew::doSwitchToTransformTool), m_signalClient);
    }
    m_handOverTimer->start();
}

void TpSelectNew::doSwitchToTransformTool()
{
    // Stopped first, so that one start leads to one switch. The tool is then left completely,
    // which ends a move or polyline, before the transform is told that it starts from a selection;
    // that flag has to be set before setPhase begins the transform phase.
    m_handOverTimer->stop();
    doExit();
    TpQuickTransformLayerTool* quick = TpQuickTransformLayerTool::find();
    if (auto* transform = dynamic_cast<TpTransformLayerTool*>(
            devuroToolManager()->getTool(TpDevuroToolManager::kTransformLayerTool)))
        transform->setStartToolFromSelection(true);
    if (quick)
        quick->setPhase(TpQuickTransformLayerTool::kTransform);
}

void TpSelectNew::pause()
{
    // Only the input and the icon go. The action, mode, outline and a pending polyline are kept,
    // so that resume goes on where the tool stopped.
    connectSignals(false);
    activeToolPaletteIcon(false);
}

void TpSelectNew::resume()
{
    connectSignals(true);
    activeToolPaletteIcon(true);
    setToolIndicator();
}

void TpSelectNew::onStart() { PaintCore.ResetPointSmoother(); }
void TpSelectNew::onEnd() { resetDrawingState(); }

// ---- pen input ------------------------------------------------------------------

void TpSelectNew::onPenDown(const TpPenEvent& event)
{
    // The active flag is set from the handled pen down to the handled pen up, so a second down in
    // between is dropped. The same flag keeps an up without its down from being passed on.
    if (isActiveFlagSet())
        return;
    checkDoubleClick(true);
    deferPenDown(event);
}

void TpSelectNew::onPenUp(const TpPenEvent& event)
{
    if (isActiveFlagSet())
        deferPenUp(event);
}

void TpSelectNew::onPenDrag(const TpPenEvent& event) { deferPenDrag(event); }

void TpSelectNew::onPenMoveInAir(const TpPenEvent& event)
{
    // Pen moves in the air are given to the action as drags too, because the rubber band of a
    // polyline follows the pen between two clicks. For the other shapes onDrag drops them, as
    // m_drawState is 1 only while a shape is being drawn.
    if (m_action)
        m_action->drag(event);
    DoCursor(event.m_x * event.m_viewScale, event.m_y * event.m_viewScale);
}

void TpSelectNew::onHandleDeferPenDown(const TpPenEvent& event)
{
    // Tested again, since another down may have been handled between the deferral and this call.
    if (isActiveFlagSet())
        return;
    setActive();
    if (m_action)
        m_action->down(event);
}

void TpSelectNew::onHandleDeferPenDrag(const TpPenEvent& event)
{
    // The modifiers are compared as a whole, so Shift together with another modifier does not
    // constrain the shape. Set again with each drag, so pressing or releasing Shift changes the
    // shape while it is drawn.
    m_constrain = event.m_modifiers == TpPenEvent::kShift;
    if (TpRazereVivaController* view = controller())
        view->cullDragMessages();
    if (isActiveFlagSet() && m_action)
        m_action->drag(event);
    DoCursor(event.m_x * event.m_viewScale, event.m_y * event.m_viewScale);
}

void TpSelectNew::onHandleDeferPenUp(const TpPenEvent& event)
{
    if (!isActiveFlagSet())
        return;
    if (m_action)
        m_action->up(event);
    setInActive();
}

bool TpSelectNew::isEditable() const
{
    bool* ancestors = nullptr;
    return PaintCore.isLayerActive(-2, -2, ancestors) && !PaintCore.isLayerLocked(-2, -2) &&
           !PaintCore.isTextLayer(-2, -2);
}

void TpSelectNew::onDown(float x, float y)
{
    // A recording is outside input: a point that is not a number is no step.
    if (!finite(x, y) || !isEditable() || m_movingSelection)
        return;
    // In replace mode a pen down on selected pixels starts a move instead of a new shape. The undo
    // group opened here stays open through the drags and is closed by endMoveSelection at the pen
    // up. m_lastMovePoint holds view pixels, which onDrag converts later.
    if (m_operationMode == MaskImage::Replace && !m_polylinePending && inMaskArea(x, y)) {
        m_lastMovePoint = {x, y};
        m_moveTotal = {0, 0};
        m_movingSelection = true;
        m_movingByKeys = false;
        newUndoOp("Move");
        return;
    }
    // The wand is finished within the pen down; onDrag and onUp ignore it. The mode is restored
    // after doMagic, which still needs the one a held key has set.
    if (m_shapeType == kMagicWand) {
        doMagic(x, y);
        restoreMode();
        switchToTransformToolIfnecessary();
        return;
    }
    float lx = x, ly = y;
    TpCoords::convertToLayerStackCoords(lx, ly);
    if (m_shapeType == kPolyline) {
        // While a polyline is pending, a pen down either closes it, by a double click or near its
        // first corner, or adds a corner. Both return before newUndoOp below, so the later corners
        // join the group of the first click and the polyline is a single undo step.
        if (m_polylinePending) {
            const bool nearFirst = !m_points.empty() && (lx - m_points[0].x) * (lx - m_points[0].x) +
                                                                (ly - m_points[0].y) * (ly - m_points[0].y) <
                                                            kCloseDistanceSquared;
            if (m_isDoubleClick || nearFirst) {
                commit();
            } else {
                addPoint(x, y);
                float bx = lx, by = ly;
                clipCoords(bx, by);
                m_rubberBandEnd = {bx, by};
            }
            return;
        }
        m_polylinePending = true;
    }
    newUndoOp("Drag");
    // The old selection goes at the pen down, in the same undo group as the new shape. A click
    // outside the selection that makes no shape therefore deselects, and one undo brings the
    // selection back.
    if (m_operationMode == MaskImage::Replace && !mask().isEmpty())
        clearMaskImg(m_undoGroup);
    if (m_drawState == 1) {
        // A shape whose pen-up was lost.
        resetDrawingState();
        m_polylinePending = false;
        redrawView();
        return;
    }
    float sx = lx, sy = ly;
    clipCoords(sx, sy);
    // Kept apart from the outline, as the oval needs it as its centre with every drag, while
    // m_points is built anew each time.
    m_shapeStart = {sx, sy};
    beginSelection(lx, ly, x, y);
}

void TpSelectNew::onDrag(float x, float y)
{
    if (!finite(x, y) || !isEditable())
        return;
    if (m_movingSelection) {
        // A move by keys is not disturbed by the pen; it ends with the release of the key.
        if (m_movingByKeys)
            return;
        float lx = x, ly = y, px = m_lastMovePoint.x, py = m_lastMovePoint.y;
        TpCoords::convertToLayerStackCoords(lx, ly);
        TpCoords::convertToLayerStackCoords(px, py);
        // The total keeps its fractions and only the sum is cut to whole pixels. Three drags of
        // 0.4 pixels add up to 1.2 and move the selection by 1, where cutting each of them would
        // move it by 0.
        m_moveTotal.x += lx - px;
        m_moveTotal.y += ly - py;
        doMoveSelection(int(m_moveTotal.x), int(m_moveTotal.y), false);
        m_lastMovePoint = {x, y};
        return;
    }
    if (m_shapeType == kMagicWand || m_drawState != 1)
        return;
    // A drag moves only the loose end of the polyline; corners are added by pen downs alone.
    if (m_shapeType == kPolyline) {
        float lx = x, ly = y;
        TpCoords::convertToLayerStackCoords(lx, ly);
        clipCoords(lx, ly);
        m_rubberBandEnd = {lx, ly};
        m_selecting = true;
        redrawView();
        return;
    }
    addPoint(x, y);
    // Set once the shape covers at least one pixel both ways. While it is set, onStateKeyDown
    // swallows the arrow keys, so that they cannot start a move in the middle of a shape.
    m_selecting = m_regionTile.nx >= 1 && m_regionTile.ny >= 1;
    redrawView();
}

void TpSelectNew::onUp(float x, float y)
{
    (void)x;
    (void)y;
    if (m_movingSelection) {
        if (!m_movingByKeys)
            endMoveSelection();
        return;
    }
    // The pen up between two corners does not end a polyline, and the wand has already finished.
    if (m_polylinePending || m_shapeType == kMagicWand)
        return;
    doUp();
}

void TpSelectNew::beginSelection(float lx, float ly, float sx, float sy)
{
    // The empty tile at the start point is what growRegion extends. The outline must be cleared
    // before addPoint, which takes an empty one as the sign of a first point. lx and ly are
    // layer-stack pixels, while sx and sy are view pixels that addPoint converts itself.
    clipCoords(lx, ly);
    m_regionTile = ilTile(roundedCoord(lx), roundedCoord(ly), 0, 0, 0, 1);
    m_drawState = 1;
    m_points.clear();
    PaintCore.ResetPointSmoother();
    addPoint(sx, sy);
}

void TpSelectNew::growRegion(float x, float y)
{
    // Widens the tile until it holds the point's pixel. From x 10 and width 0, a point at 14.6
    // gives width 14 - 10 + 1 = 5; a point at 7 then adds 3 to the width and sets x to 7, so 7 to
    // 14 is covered. The near edges come first, as the far ones are measured from them.
    if (x < m_regionTile.x) {
        m_regionTile.nx += m_regionTile.x - int(x);
        m_regionTile.x = int(x);
    }
    if (y < m_regionTile.y) {
        m_regionTile.ny += m_regionTile.y - int(y);
        m_regionTile.y = int(y);
    }
    if (x > m_regionTile.x + m_regionTile.nx - 1)
        m_regionTile.nx = int(x) - m_regionTile.x + 1;
    if (y > m_regionTile.y + m_regionTile.ny - 1)
        m_regionTile.ny = int(y) - m_regionTile.y + 1;
}

void TpSelectNew::addPoint(float sx, float sy)
{
    float px = sx, py = sy;
    TpCoords::convertToLayerStackCoords(px, py);
    clipCoords(px, py);
    switch (m_shapeType) {
    case kRectangle:
    case kEntireLayer: {
        // The first point puts all four corners in one place, so that later drags can simply
        // overwrite corners 1 to 3 while corner 0 stays the anchor.
        if (m_points.empty()) {
            for (int i = 0; i < 4; ++i)
                m_points.push_back({px, py});
            return;
        }
        const LassoPt p0 = m_points[0];
        float dx = px - p0.x, dy = py - p0.y;
        // The shorter side decides and each side keeps its direction: a drag of 30 by -12 becomes
        // 12 by -12. While the add key is held the constraint is off, so that holding it changes
        // the mode and not the shape.
        if (m_constrain && !m_addKeyHeld) {
            if (std::fabs(dy) > std::fabs(dx))
                dy = std::copysign(std::fabs(dx), dy);
            else
                dx = std::copysign(std::fabs(dy), dx);
        }
        m_points[1] = {p0.x + dx, p0.y};
        m_points[2] = {p0.x + dx, p0.y + dy};
        m_points[3] = {p0.x, p0.y + dy};
        // Set afresh from the two corners and not grown, so the tile shrinks again when the pen
        // goes back towards the start.
        m_regionTile.x = int(dx > 0 ? p0.x : p0.x + dx);
        m_regionTile.nx = int(std::fabs(dx));
        m_regionTile.y = int(dy > 0 ? p0.y : p0.y + dy);
        m_regionTile.ny = int(std::fabs(dy));
        return;
    }
    case kOval:
        getOvalShapePoints(m_shapeStart.x, m_shapeStart.y, px, py);
        return;
    case kPolyline:
        m_rubberBandEnd = {px, py};
        [[fallthrough]];
    case kLasso: {
        // Points less than a pixel from the last one taken are dropped. m_lastAppended stays where
        // it was then, so a slow pen still adds a point as soon as its small steps have added up
        // to a pixel. It holds the clipped pen position and not the smoothed one.
        const float ddx = px - m_lastAppended.x, ddy = py - m_lastAppended.y;
        if (!m_points.empty() && ddx * ddx + ddy * ddy < 1)
            return;
        m_lastAppended = {px, py};
        if (m_shapeType == kLasso) {
            qo::vector<TpTool::Point> smoothed;
            PaintCore.SmoothPoints(TpTool::Point(px, py), smoothed);
            // One pen position can give any number of smoothed points, none included. They are
            // clipped once more, as smoothing may put them outside the canvas although the pen
            // position was inside.
            for (const TpTool::Point& s : smoothed) {
                float qx = s.x, qy = s.y;
                clipCoords(qx, qy);
                m_points.push_back({qx, qy});
            }
        } else {
            m_points.push_back({px, py});
        }
        growRegion(px, py);
        return;
    }
    case kMagicWand:
        return;
    }
}

void TpSelectNew::getOvalShapePoints(float cx, float cy, float px, float py)
{
    // The start point is the centre and the pen gives the two half axes, so the oval is twice as
    // wide as the drag. With the constraint the longer one counts for both, unlike the rectangle,
    // which takes the shorter side.
    float rx = std::fabs(px - cx), ry = std::fabs(py - cy);
    if (m_constrain && !m_addKeyHeld)
        rx = ry = std::max(rx, ry);
    const double pi = 3.14159265358979323846;
    // The number of points follows the size of the oval. Half axes of 10 and 10 give int(94.25 -
    // 10 + 0.5) = 84 points on a circumference of about 63 pixels, so neighbours lie less than a
    // pixel apart. Without any drag the count is 0 and the outline stays empty, which doUp later
    // drops.
    const int n = int((double(rx) + ry) * 1.5 * pi - std::sqrt(double(rx) * ry) + 0.5);
    m_points.clear();
    if (n < 1)
        return;
    const int ox = int(cx + 0.5f), oy = int(cy + 0.5f);
    const float step = float(2 * pi / n);
    float angle = 0;
    for (int i = 0; i < n; ++i, angle += step) {
        const float x = float(std::cos(double(angle)) * rx + ox);
        const float y = float(std::sin(double(angle)) * ry + oy);
        m_points.push_back({x, y});
        growRegion(x, y);
    }
}

qo::vector<Masking::SequencePoint> TpSelectNew::getSequenceBoundary() const
{
    qo::vector<Masking::SequencePoint> segments;
    const int n = int(m_points.size());
    if (n <= 2)
        return segments;
    // The modulo joins the last point to the first and so closes the outline. Both ends are
    // rounded before they are subtracted, so each segment ends exactly where the next begins: from
    // 1.4 to 2.6 the step is 3 - 1 = 2, while rounding the difference 1.2 would leave a gap.
    for (int i = 0; i < n; ++i) {
        const LassoPt& a = m_points[i];
        const LassoPt& b = m_points[(i + 1) % n];
        const int ax = roundedCoord(a.x), ay = roundedCoord(a.y);
        segments.push_back(Masking::SequencePoint{ax, ay, roundedCoord(b.x) - ax, roundedCoord(b.y) - ay});
    }
    return segments;
}

bool TpSelectNew::doUp()
{
    qoBusyCursor busy;
    if (!isEditable())
        return false;
    // Nothing is being drawn, so there is nothing to apply. This counts as success; false means
    // that a shape was dropped or the layer cannot be edited.
    if (m_drawState != 1) {
        resetDrawingState();
        return true;
    }
    if (m_points.size() >= 3) {
        float minX = m_points[0].x, maxX = minX, minY = m_points[0].y, maxY = minY;
        for (const LassoPt& p : m_points) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        ilTile screen(int(minX), int(minY), 0, int(maxX - minX + 1), int(maxY - minY + 1), 1);
        TpCoords::convertToScreenCoords(screen);
        // Measured on the screen, so the limit follows the zoom: a box of 5 by 5 canvas pixels is
        // dropped at full size (25) but kept when shown twice as large (100). Exactly 64, such as
        // 8 by 8, is still dropped. The product is taken as float, which a large box cannot
        // overflow.
        if (float(screen.nx) * float(screen.ny) > kSmallestArea) {
            // The mask command joins the group while the mask is still unchanged; put in after
            // applySelect, it would find only the new selection.
            TpOperateMaskImgCommand::performCommand(m_undoGroup);
            {
                RedrawBlock block;
                applySelect();
            }
            finishUndoOp();
            // Has to follow applySelect, which still needs the mode the shape was drawn in. A key
            // released during the drawing has only cleared its flag in onStateKeyUp, and it is
            // here that the user's own mode comes back.
            restoreMode();
            resetDrawingState();
            redrawView();
            switchToTransformToolIfnecessary();
            return true;
        }
    }
    resetDrawingState();
    // The group is closed for a dropped shape as well, as it may already hold the clearing of the
    // old selection and later engine commands must not join it.
    finishUndoOp();
    redrawView();
    restoreMode();
    return false;
}

void TpSelectNew::applySelect()
{
    MaskImage& selection = mask();
    MaskImage::EType type = m_operationMode;
    // Removing from nothing draws the shape as the selection.
    if (type == MaskImage::Subtract && selection.isEmpty())
        type = MaskImage::Replace;
    selection.applySequence(getSequenceBoundary(), type, true);
    updatePaintCoreMask();
}

void TpSelectNew::doMagic(float x, float y)
{
    if (!TpDocumentManager::theOne()->currentDevuroDocument())
        return;
    // Opened only after the document test, so that a click without a document leaves no empty undo
    // step.
    newUndoOp("MagicWand");
    TpOperateMaskImgCommand::performCommand(m_undoGroup);
    const std::uint8_t none = 0;
    const qo::Reference<ilSmartImage> region(new ilSmartImage(ilPixel(ilUChar, 1, &none)));
    TpCoords::convertToLayerStackCoords(x, y);
    int ox = 0, oy = 0;
    PaintCore.GetCurrentLayerOffset(ox, oy, -2, -2);
    const int layer = PaintCore.GetCurrentLayer(-2);
    // Every layer flattened at the canvas's own resolution, whatever the
    // view shows now.
    const qo::Reference<ilSmartImage> composite =
        m_magicWandUseAllLayers ? PaintCore.CompositeAllLayers(-2, ~0x8000u) : qo::Reference<ilSmartImage>();
    PaintCore.GetFloodFillMask(int(x - ox), int(y - oy), m_magicWandTolerance, region.get(), m_magicWandUseAllLayers,
                               composite.get(), -1, PaintCore.GetLayerHandle(layer, -2, true), -2);
    // The region lies in the layer's coordinates; the mask in the canvas's.
    const ilTile canvas = canvasBounds();
    if (!canvas.isEmpty()) {
        std::vector<std::uint8_t> bytes(std::size_t(canvas.nx) * std::size_t(canvas.ny), 0);
        // Read with the layer's offset taken off and written back below without it. With the layer
        // at (100, 50), the canvas corner (0, 0) is read from (-100, -50) of the region; canvas
        // pixels the region does not cover come out as 0, its default pixel.
        region->getSubTile3D(canvas.x - ox, canvas.y - oy, 0, canvas.nx, canvas.ny, 1, bytes.data(), canvas.x - ox,
                             canvas.y - oy, 0, canvas.nx, canvas.ny, 1, nullptr);
        const qo::Reference<ilSmartImage> found(new ilSmartImage(ilPixel(ilUChar, 1, &none)));
        found->setSubTile3D(canvas.x, canvas.y, 0, canvas.nx, canvas.ny, 1, bytes.data(), canvas.x, canvas.y, 0,
                            canvas.nx, canvas.ny, 1, nullptr);
        mask().applyImage(found.get(), m_operationMode);
    }
    updatePaintCoreMask();
    finishUndoOp();
    redrawView();
}

// ---- moves ------------------------------------------------------------------------

void TpSelectNew::doMoveSelection(int dx, int dy, bool relative)
{
    if (dx == 0 && dy == 0)
        return;
    MaskImage& selection = mask();
    // The pen passes its whole way since the pen down, which replaces the offset, while the keys
    // pass single steps that are added to it. Either way only the offset changes; the mask's
    // pixels stay put until endMoveSelection.
    if (relative) {
        int x = 0, y = 0;
        selection.getOffset(x, y);
        dx += x;
        dy += y;
    }
    selection.setOffset(dx, dy);
    redrawView();
}

void TpSelectNew::endMoveSelection()
{
    // Without a move this does nothing, so doExit can call it at any time.
    if (!m_movingSelection || m_drawState == 1)
        return;
    m_movingSelection = false;
    m_movingByKeys = false;
    TpOperateMaskImgCommand::performCommand(m_undoGroup);
    MaskImage& selection = mask();
    int x = 0, y = 0;
    // Read before the reset, which takes the offset away. A move that ended where it began leaves
    // the mask unchanged, so nothing is sent to the engine, but the undo group is closed all the
    // same.
    selection.getOffset(x, y);
    selection.resetOffset();
    // The mask's own offset is baked in; the engine takes it as it is.
    if (x != 0 || y != 0)
        updatePaintCoreMask();
    finishUndoOp();
    redrawView();
}

bool TpSelectNew::inMaskArea(float x, float y)
{
    float lx = x, ly = y;
    TpCoords::convertToLayerStackCoords(lx, ly);
    const ilTile canvas = canvasBounds();
    if (lx < canvas.x || ly < canvas.y || lx > canvas.x + canvas.nx || ly > canvas.y + canvas.ny)
        return false;
    MaskImage& selection = mask();
    if (selection.isEmpty())
        return false;
    int ox = 0, oy = 0;
    selection.getOffset(ox, oy);
    std::uint8_t value = 0;
    // During a move only the offset changes, so it is taken off to find the pixel in the image:
    // with an offset of 10, canvas column 25 is column 15. Rounding down instead of cutting keeps
    // -0.5 in pixel -1. Any coverage above 0 counts as inside.
    selection.getZUZImage()->getSubTile3D(int(std::floor(lx)) - ox, int(std::floor(ly)) - oy, 0, 1, 1, 1, &value,
                                          int(std::floor(lx)) - ox, int(std::floor(ly)) - oy, 0, 1, 1, 1, nullptr);
    return value != 0;
}

// ---- state keys ---------------------------------------------------------------

bool TpSelectNew::onStateKeyDown(int command)
{
    if (command == kRemoveKey || command == kAddKey) {
        // The key is swallowed without effect while a shape or a move is under way: true says that
        // the command is dealt with, not that the mode has changed.
        if (m_drawState == 1 || m_movingSelection || m_classicMode)
            return true;
        // The user's own mode is kept only when no override is in force yet,
        // so that releasing every key brings it back.
        if (!m_removeKeyHeld && !m_addKeyHeld)
            m_savedOperationMode = m_operationMode;
        if (command == kRemoveKey)
            m_removeKeyHeld = true;
        else
            m_addKeyHeld = true;
        overrideMode(command == kRemoveKey ? MaskImage::Subtract : MaskImage::Add);
        return true;
    }
    if (command >= kLeftKey && command <= kDownKey) {
        if (m_selecting || (m_movingSelection && !m_movingByKeys))
            return true;
        if (!m_movingSelection) {
            m_moveTotal = {0, 0};
            m_lastMovePoint = {0, 0};
            m_movingSelection = true;
            m_movingByKeys = true;
        }
        // Shown by the mask's offset while the key is held.
        static const int kSteps[4][2] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};
        const int* step = kSteps[command - kLeftKey];
        // The total is kept beside the mask's offset because the recorded step needs it. Five
        // repeats of kLeftKey leave both at -5. No undo group is open meanwhile;
        // performMoveSelection makes one when the key is released.
        m_moveTotal.x += float(step[0]);
        m_moveTotal.y += float(step[1]);
        doMoveSelection(step[0], step[1], true);
        return true;
    }
    return false;
}

bool TpSelectNew::onStateKeyUp(int command)
{
    if (command == kRemoveKey || command == kAddKey) {
        if (m_classicMode)
            return true;
        if (command == kRemoveKey)
            m_removeKeyHeld = false;
        else {
            m_addKeyHeld = false;
            m_constrain = false;
        }
        // The last release brings the saved mode back. In replace mode, pressing add and then
        // remove gives Subtract; releasing add changes nothing, as remove is still held, and
        // releasing remove returns to Replace. During a drawing this waits for restoreMode.
        if (m_drawState != 1 && !m_removeKeyHeld && !m_addKeyHeld)
            overrideMode(m_savedOperationMode);
        return true;
    }
    if (command >= kLeftKey && command <= kDownKey) {
        if (m_movingByKeys)
            endKeyMove();
        return true;
    }
    return false;
}

// The press's whole move becomes one recorded step, so that a replay moves
// the selection as the keys did.
void TpSelectNew::endKeyMove()
{
    // The flags go first, because performMoveSelection refuses to work while a move is under way.
    // The offset shown so far is then taken back, so that the recorded step makes the whole move
    // from the starting place.
    m_movingSelection = false;
    m_movingByKeys = false;
    const int dx = int(m_moveTotal.x), dy = int(m_moveTotal.y);
    mask().setOffset(0, 0);
    if (m_action && !qoPlaybackManager::instance()->isPlaying())
        m_action->moveSelection(dx, dy);
    else
        performMoveSelection(dx, dy);
}

void TpSelectNew::performMoveSelection(int dx, int dy)
{
    if (m_drawState == 1 || m_movingSelection || !isEditable())
        return;
    // A recorded offset is outside input; beyond twice the largest canvas
    // nothing would stay selected anyway.
    constexpr int kFarthest = 65536;
    newUndoOp("Move");
    // Set by hand because endMoveSelection acts only on a move in progress; it then bakes the
    // offset in and closes the group opened above.
    m_movingSelection = true;
    doMoveSelection(std::clamp(dx, -kFarthest, kFarthest), std::clamp(dy, -kFarthest, kFarthest), false);
    endMoveSelection();
}

// A held key's mode goes into the recording as well, as the pen steps
// carry no keys: a replay combines each shape as it was combined live.
void TpSelectNew::overrideMode(MaskImage::EType mode)
{
    // A repeating key asks for the same mode again and again; leaving here keeps those repeats out
    // of the recording.
    if (mode == m_operationMode)
        return;
    if (m_action && !qoPlaybackManager::instance()->isPlaying())
        m_action->setOperationMode(mode);
    else
        m_operationMode = mode;
    m_optionsController->setOperationMode(m_operationMode);
}

void TpSelectNew::restoreMode()
{
    if (!m_removeKeyHeld && !m_addKeyHeld && m_savedOperationMode != m_operationMode) {
        m_operationMode = m_savedOperationMode;
        m_optionsController->setOperationMode(m_operationMode);
    }
}

// ---- settings ---------------------------------------------------------------------

void TpSelectNew::setShapeType(EShapeType shape)
{
    // The entire-layer shape is set directly even while an action runs, so it does not enter the
    // recording.
    if (m_action && shape != kEntireLayer) {
        m_action->setShapeType(shape);
    } else {
        discardPendingPolyline();
        m_shapeType = shape;
        m_optionsController->updateUI();
    }
    setToolIndicator();
}

void TpSelectNew::setOperationMode(MaskImage::EType mode)
{
    if (m_action)
        m_action->setOperationMode(mode);
    else
        performChangeOperationMode(mode);
}

void TpSelectNew::setMagicWandUseAllLayers(bool all)
{
    if (m_action)
        m_action->setMagicWandUseAllLayers(all);
}

void TpSelectNew::setMagicWandTolerance(int tolerance)
{
    if (m_action)
        m_action->setMagicWandTolerance(tolerance);
}

void TpSelectNew::performChangeShapeType(int shape)
{
    discardPendingPolyline();
    // A recorded shape can be any number; the limits keep it within the rows of kLooks.
    m_shapeType = EShapeType(std::clamp(shape, 0, 5));
    m_optionsController->updateUI();
}

void TpSelectNew::performChangeOperationMode(int mode)
{
    // A held key's mode comes while nothing is drawn; the user's own
    // choice drops a pending polyline.
    if (!m_removeKeyHeld && !m_addKeyHeld)
        discardPendingPolyline();
    m_operationMode = MaskImage::EType(std::clamp(mode, 0, 2));
    if (!m_removeKeyHeld && !m_addKeyHeld)
        m_savedOperationMode = m_operationMode;
    m_optionsController->setOperationMode(m_operationMode);
}

void TpSelectNew::performChangeMagicWandUseAllLayers(bool all) { m_magicWandUseAllLayers = all; }

void TpSelectNew::performChangeMagicWandTolerance(int tolerance)
{
    m_magicWandTolerance = std::clamp(tolerance, 1, 255);
}

// ---- polyline -------------------------------------------------------------------

void TpSelectNew::discardPendingPolyline()
{
    if (!m_polylinePending)
        return;
    // With the outline emptied, doUp takes its path for a dropped shape: nothing is applied, the
    // undo group is closed and the user's mode restored. The flag is cleared here, as
    // resetDrawingState does not touch it.
    m_polylinePending = false;
    m_points.clear();
    doUp();
}

void TpSelectNew::commit()
{
    if (!m_polylinePending || (!m_action && !qoPlaybackManager::instance()->isPlaying()))
        return;
    // The corners are kept, unlike in discardPendingPolyline, so doUp applies them. With fewer
    // than three, or a box too small on the screen, the polyline is dropped all the same.
    m_polylinePending = false;
    doUp();
}

void TpSelectNew::cancel()
{
    if (!m_action)
        return;
    // The first call only drops a pending polyline and stays in the tool; without one, the tool
    // itself is left.
    if (m_polylinePending)
        discardPendingPolyline();
    else if (TpDevuroToolManager* manager = devuroToolManager())
        manager->activateTool(0);
}

bool TpSelectNew::deletePolylinePoint()
{
    if (!m_polylinePending || m_points.empty())
        return false;
    m_points.pop_back();
    if (m_points.empty())
        discardPendingPolyline();
    else
        m_lastAppended = {m_points.back().x, m_points.back().y};
    redrawView();
    return true;
}

void TpSelectNew::endPolylineIfNecessary(bool discard)
{
    if (!m_polylinePending)
        return;
    m_polylinePending = false;
    // Without discard the corners are applied as in commit, but no action or playback is needed
    // for it.
    if (discard)
        m_points.clear();
    doUp();
}

bool TpSelectNew::isRegionSelected() const
{
    // This tells of the shape being drawn and not of the mask: after a finished shape
    // resetDrawingState empties the tile and the result is false, although pixels are selected.
    return (m_regionTile.nx >= 1 && m_regionTile.ny >= 1) || m_polylinePending;
}

// ---- selection commands -----------------------------------------------------------

template <class Command>
void TpSelectNew::throughAction(Command command)
{
    // While the tool runs, the command becomes a step of its action. Otherwise an action is made
    // for this one command, begun, finished and handed to the playback manager, so that it is
    // recorded too.
    if (m_action) {
        command(*m_action);
        return;
    }
    auto action = std::make_unique<TpSelectActionNew>(true);
    action->begin(0, 0);
    command(*action);
    action->finish(0, 0);
    qoPlaybackManager::instance()->addAction(action.release(), false);
}

void TpSelectNew::onSelectAll()
{
    // A playing recording performs its own steps, so a command given meanwhile is refused, as it
    // is in the middle of a move.
    if (m_movingSelection || qoPlaybackManager::instance()->isPlaying())
        return;
    discardPendingPolyline();
    if (TpQuickTransformLayerTool* quick = activeQuickTransform()) {
        // Selecting everything in the quick transform transforms the layer.
        m_shapeType = kEntireLayer;
        setToolIndicator();
        quick->switchToTransform();
        m_optionsController->setShapeMode(kEntireLayer);
        return;
    }
    throughAction([](TpSelectActionNew& action) { action.selectAll(); });
    m_optionsController->updateOptionsStatus();
    switchToTransformToolIfnecessary();
}

void TpSelectNew::onDeselect()
{
    if (m_movingSelection || qoPlaybackManager::instance()->isPlaying())
        return;
    discardPendingPolyline();
    throughAction([](TpSelectActionNew& action) { action.deselect(); });
}

void TpSelectNew::onInvertSelection()
{
    if (m_movingSelection || qoPlaybackManager::instance()->isPlaying())
        return;
    discardPendingPolyline();
    throughAction([](TpSelectActionNew& action) { action.invertSelection(); });
}

void TpSelectNew::onCrop()
{
    if (qoPlaybackManager::instance()->isPlaying())
        return;
    throughAction([](TpSelectActionNew& action) { action.crop(); });
}

void TpSelectNew::performSelectAll()
{
    qoBusyCursor busy;
    newUndoOp("SelectAll");
    TpOperateMaskImgCommand::performCommand(m_undoGroup);
    {
        // The block covers only the change of the mask and its way to the engine, including the
        // redraw that updatePaintCoreMask asks for. The view is redrawn again below, once the
        // block has ended.
        RedrawBlock block;
        mask().maskAll();
        updatePaintCoreMask();
    }
    finishUndoOp();
    redrawView();
    resetDrawingState();
}

void TpSelectNew::performDeselect()
{
    qoBusyCursor busy;
    newUndoOp("Deselect");
    m_points.clear();
    clearMaskImg(m_undoGroup);
    finishUndoOp();
    resetDrawingState();
}

void TpSelectNew::performInvertSelection()
{
    qoBusyCursor busy;
    newUndoOp("InvertSelection");
    m_points.clear();
    TpOperateMaskImgCommand::performCommand(m_undoGroup);
    {
        RedrawBlock block;
        mask().invert();
        updatePaintCoreMask();
    }
    finishUndoOp();
    redrawView();
    resetDrawingState();
}

void TpSelectNew::performCrop()
{
    qoBusyCursor busy;
    MaskImage& selection = mask();
    if (selection.isEmpty())
        return;
    ilTile from = canvasBounds();
    // The canvas is cut to the box around the selection, whatever its shape, and never grows: on a
    // canvas 1000 wide, a selection from 900 to 1100 leaves columns 900 to 999. Both tests come
    // before newUndoOp, so a refused crop leaves no undo step.
    ilTile to = ilTileIntersection(selection.imageTile(), from);
    if (to.isEmpty())
        return;
    from.z = to.z = 0;
    from.nz = to.nz = 1;
    newUndoOp("Crop");
    TpOperateMaskImgCommand::performCommand(m_undoGroup);
    TpCropCommand::performCommand(from, to, false, m_undoGroup);
    // The crop empties the engine's selection and moves the canvas the
    // copied pixels' origin referred to.
    mask().clear();
    TpCopiedImageInfoManager::instance()->clear();
    finishUndoOp();
    redrawView();
}

void TpSelectNew::clearMaskImg(qoUndo::Group* group)
{
    discardPendingPolyline();
    // With no group the selection is cleared without an undo step. The tool's mask, the engine's
    // mask and the boundary points are cleared together, as they describe the same selection.
    if (group)
        TpOperateMaskImgCommand::performCommand(group);
    mask().clear();
    PaintCore.ClearSelectionMask(-2);
    MaskImageManager::instance()->clearMaskingBoundaryPoints();
    m_optionsController->updateOptionsStatus();
    redrawView();
}

// ---- copy, cut and clear ------------------------------------------------------------

void TpSelectNew::onClear()
{
    qoBusyCursor busy;
    // onCut comes through here as well, so on a layer that cannot be edited a cut only copies.
    if (!isEditable())
        return;
    newUndoOp("Clear");
    PaintCore.ClearCurrentLayer(-2);
    redrawView();
    finishUndoOp();
}

// The pixels go only once they are on the clipboard.  While the quick
// transform runs, it is the floating pixels that go.
void TpSelectNew::onCut()
{
    if (!copyWithAlert())
        return;
    if (TpQuickTransformLayerTool* quick = activeQuickTransform())
        quick->onClear();
    else
        onClear();
}

void TpSelectNew::onCopy() { copyWithAlert(); }

bool TpSelectNew::copyWithAlert()
{
    // Without a selection nothing happens and no alert is shown; onCut then stops as well.
    if (!MaskImageManager::instance()->hasSelection())
        return false;
    qoBusyCursor busy;
    qoString::IString message;
    bool copied = false;
    {
        RedrawBlock block;
        // The copy is made outside a transform preview of the selection,
        // which begins again after it on the current layer.
        const bool proxy = PaintCore.InProxy(-2) && !mask().isEmpty();
        if (proxy)
            PaintCore.EndProxy(-2);
        copied = copySelectionShallow(message);
        if (proxy)
            TpDevuroToolManager::beginCurrentLayerProxy();
    }
    // Asked only after the redraw block has ended. During playback the failure stays silent, as a
    // dialog would hold the recording up.
    if (!copied && !qoPlaybackManager::instance()->isPlaying())
        qoAlertMessage::showMessageDialog(message, qoString::IString(), qoAlertMessage::kInformation,
                                          qoAlertMessage::kOKOnly, qoAlertMessage::kOK, qoString::IString());
    return copied;
}

bool TpSelectNew::copySelectionShallow(qoString::IString& message)
{
    qoResourceManager* resources = qoResourceManager::makeMeTheOne();
    if (TpQuickTransformLayerTool* quick = activeQuickTransform())
        return copyFloatingPixels(*quick, message);
    MaskImage& selection = mask();
    const ilTile box = ilTileIntersection(selection.imageTile(), canvasBounds());
    int lx = 0, ly = 0;
    ilSmartImage* layer = PaintCore.GetRawLayerImage(lx, ly, PaintCore.GetLayerHandle(-2, -2, true), -2);
    if (box.isEmpty() || !layer) {
        message = resources->localizedString(kEmptyCopy);
        return false;
    }
    // The layer's pixels over the box, weighed by how much of each the
    // selection holds.
    qo::Reference<ilVQMemoryImg> image(new ilVQMemoryImg(ilSize(box.nx, box.ny, 1, 4), ilUChar, ilInterleaved));
    // The box is in canvas pixels and the layer's image in its own, so the layer's offset is taken
    // off: a box at (120, 80) on a layer at (100, 50) is read from (20, 30). The place noted below
    // stays in canvas pixels.
    layer->getSubTile3D(box.x - lx, box.y - ly, 0, box.nx, box.ny, 1, image->getData(), box.x - lx, box.y - ly, 0,
                        box.nx, box.ny, 1, nullptr);
    weigh(image->getData(), coverageBytes(selection.getZUZImage().get(), box));
    TpCopiedImageInfoManager::instance()->addInfo(box.x, box.y, image.get());
    if (!toClipboard(*image)) {
        message = resources->localizedString(kCopyFailed);
        return false;
    }
    return true;
}

// The floating pixels whole, from where they lie on the canvas: the outline
// around them may reach beyond them, and the paste returns them to their
// place.
bool TpSelectNew::copyFloatingPixels(TpQuickTransformLayerTool& quick, qoString::IString& message)
{
    qoResourceManager* resources = qoResourceManager::makeMeTheOne();
    int x = 0, y = 0;
    const qo::Reference<ilImage> floating = quick.getTempLayerImage(&x, &y);
    // A transformed layer is a smart image, whose bounds hold its pixels.
    ilSmartImage* smart = isSmartImage(floating.get());
    // An image that is not a smart one gets an empty tile and so ends in the empty-copy message.
    // After the test below smart is therefore not null.
    const ilTile bounds = smart ? smart->getBounds() : ilTile(0, 0, 0, 0, 0, 1);
    if (bounds.nx < 1 || bounds.ny < 1) {
        message = resources->localizedString(kEmptyCopy);
        return false;
    }
    qo::Reference<ilVQMemoryImg> image(new ilVQMemoryImg(ilSize(bounds.nx, bounds.ny, 1, 4), ilUChar, ilInterleaved));
    if (!image->getData()) {
        message = resources->localizedString(kCopyFailed);
        return false;
    }
    smart->getSubTile3D(bounds.x, bounds.y, 0, bounds.nx, bounds.ny, 1, image->getData(), bounds.x, bounds.y, 0,
                        bounds.nx, bounds.ny, 1, nullptr);
    // The bounds are relative to the floating layer, so its position is added: a layer at 40 whose
    // pixels begin at -5 lies at 35 on the canvas.
    TpCopiedImageInfoManager::instance()->addInfo(x + bounds.x, y + bounds.y, image.get());
    if (!toClipboard(*image)) {
        message = resources->localizedString(kCopyFailed);
        return false;
    }
    return true;
}

TpQuickTransformLayerTool* TpSelectNew::activeQuickTransform()
{
    TpQuickTransformLayerTool* quick = TpQuickTransformLayerTool::find();
    // That the tool exists is not enough: it must also be the active one, or copy and cut would go
    // to floating pixels that are not there.
    return quick && devuroToolManager()->isToolActive(TpQuickTransformLayerTool::kToolId) ? quick : nullptr;
}

void TpSelectNew::onDeepCopy() { copySelectionDeep(); }

bool TpSelectNew::copySelectionDeep()
{
    TpDevuroDocument* document = TpDocumentManager::theOne()->currentDevuroDocument();
    if (!document)
        return false;
    qoBusyCursor busy;
    MaskImage& selection = mask();
    // Only the canvas can be copied: the box is cut to it first.
    const ilTile box = ilTileIntersection(selection.imageTile(), canvasBounds());
    if (box.isEmpty()) {
        showAlert(kEmptyCopy);
        return false;
    }
    // Every layer flattened at the canvas's own resolution, on transparent.
    const qo::Reference<ilSmartImage> composite = PaintCore.CompositeAllLayers(-2, ~0x8000u);
    if (!composite)
        return false;
    qo::Reference<ilVQMemoryImg> image(new ilVQMemoryImg(ilSize(box.nx, box.ny, 1, 4), ilUChar, ilInterleaved));
    if (!image->getData()) {
        showAlert(kCopyFailed);
        return false;
    }
    // The composite already lies in canvas pixels, so no layer offset is taken off. Unlike the
    // shallow copy, this one notes no place for the pixels.
    composite->getSubTile3D(box.x, box.y, 0, box.nx, box.ny, 1, image->getData(), box.x, box.y, 0, box.nx, box.ny, 1,
                            nullptr);
    weigh(image->getData(), coverageBytes(selection.getZUZImage().get(), box));
    if (!toClipboard(*image)) {
        showAlert(kCopyFailed);
        return false;
    }
    return true;
}

// ---- engine, view and indicators ------------------------------------------------------

void TpSelectNew::updatePaintCoreMask()
{
    // To be called after a change of the mask; until then the engine still works with the former
    // selection.
    TpSelectionMaskTransfer::push(mask());
    m_optionsController->updateOptionsStatus();
    redrawView();
}

void TpSelectNew::newUndoOp(const char* name)
{
    qoUndo::Manager* manager = qoUndo::getInstalledManager();
    // Without an undo manager the group is null and the operation goes on without one. The group
    // is also given to the engine commands, so that those issued until finishUndoOp join it; each
    // path that opens a group therefore has to reach that call.
    m_undoGroup = manager ? manager->newGroup(name, false, false) : nullptr;
    TpPaintCoreCommand::setUndoGroupNoUpdate(m_undoGroup);
}

void TpSelectNew::finishUndoOp()
{
    TpPaintCoreCommand::setUndoGroupNoUpdate(nullptr);
    m_undoGroup = nullptr;
}

void TpSelectNew::resetDrawingState()
{
    // The mask and m_polylinePending are left alone, so whoever ends a polyline must clear that
    // flag itself.
    m_selecting = false;
    m_regionTile = ilTile(0, 0, 0, 0, 0, 1);
    m_drawState = 0;
    m_points.clear();
}

void TpSelectNew::setToolIndicator()
{
    qoResourceManager* resources = qoResourceManager::makeMeTheOne();
    const wchar_t* name = kLooks[m_shapeType].indicator;
    std::wstring highDensity(name);
    highDensity.insert(highDensity.size() - 4, L"@2x");
    TpToolNeighbours::theOne().setCurrentToolIcon(resources->loadImage(name, true).get(),
                                                  resources->loadImage(highDensity.c_str(), true).get());
}

void TpSelectNew::redrawView()
{
    if (TpRazereVivaController* view = controller())
        view->redrawAllNoDamage();
}

void TpSelectNew::DoCursor(float x, float y)
{
    if (!isEditable()) {
        setCursor(kLockedCursor);
        return;
    }
    if (m_movingSelection)
        return;
    // The same test as in onDown, so the move cursor appears just where a pen down would start a
    // move.
    if (m_operationMode == MaskImage::Replace && m_drawState != 1 && !m_polylinePending && inMaskArea(x, y)) {
        setCursor(kMoveCursor);
        return;
    }
    int variant = 0;
    if (m_operationMode == MaskImage::Add)
        variant = 1;
    else if (m_operationMode == MaskImage::Subtract && !mask().isEmpty())
        variant = 2;
    if (m_shapeType == kPolyline && !m_points.empty()) {
        float lx = x, ly = y;
        TpCoords::convertToLayerStackCoords(lx, ly);
        const float dx = lx - m_points[0].x, dy = ly - m_points[0].y;
        if (dx * dx + dy * dy < kCloseDistanceSquared) {
            setCursor(11);
            return;
        }
    }
    setCursor(kLooks[m_shapeType].cursors[variant]);
}

qo::vector<float> TpSelectNew::screenSelectPoints() const
{
    qo::vector<float> xy;
    // A pending polyline needs only one corner, as the rubber band's end makes the second point;
    // other shapes need two of their own.
    if ((m_polylinePending && m_points.empty()) || (!m_polylinePending && m_points.size() < 2))
        return xy;
    // Taken by value, since the conversion writes into its arguments and the outline has to stay
    // in layer-stack pixels.
    auto add = [&xy](LassoPt p) {
        TpCoords::convertToScreenCoords(p.x, p.y);
        xy.push_back(p.x);
        xy.push_back(p.y);
    };
    for (const LassoPt& p : m_points)
        add(p);
    if (m_polylinePending)
        add(m_rubberBandEnd);
    return xy;
}

void TpSelectNew::clipCoords(float& x, float& y)
{
    const ilTile canvas = canvasBounds();
    // The far edge itself is allowed: on a canvas 100 wide, x can be 100 and not just 99, so that
    // a shape can reach around the last column.
    x = std::clamp(x, float(canvas.x), float(canvas.x + canvas.nx));
    y = std::clamp(y, float(canvas.y), float(canvas.y + canvas.ny));
}

void TpSelectNew::clipScreenCoords(float& x, float& y)
{
    ilTile screen = canvasBounds();
    TpCoords::convertToScreenCoords(screen);
    const float left = float(screen.x), right = float(screen.x + screen.nx);
    const float top = float(screen.y), bottom = float(screen.y + screen.ny);
    // Only points within a pixel of an edge are moved; others stay, even far outside. With edges
    // at 10 and 110, 9.4 becomes 10 and 109.5 becomes 111, while 8 stays 8.
    if (x >= left - 1 && x <= left)
        x = left;
    else if (x >= right - 1 && x <= right + 1)
        x = right + 1;
    if (y >= top - 1 && y <= top)
        y = top;
    else if (y >= bottom - 1 && y <= bottom + 1)
        y = bottom + 1;
    // The result is turned upside down within the view, after the edges have been compared: in a
    // view 600 high, 20 becomes 580. Without a view y is not turned.
    if (TpRazereVivaController* view = controller())
        y = float(view->height()) - y;
}
