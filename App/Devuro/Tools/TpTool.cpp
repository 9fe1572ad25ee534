/*
 * Shared behaviour of the tools: optional deferral of pen events, checks on whether the current
 * layer can be painted or transformed, double-click timing, shift constraints, screen invalidation
 * and a visibility test. With compression on, pen events enter through the defer methods and come
 * back through the compressor's three signals to the onHandleDefer methods. The redraw tile is
 * shared by all tools, so it must be reset when the previous tile no longer applies.
 */
#include "TpTool.h"

#include <algorithm>
#include <cmath>

#include "EventCompressHelper.h"
#include "LayerStackTransform.h"
#include "PaintManager.h"
#include "PolygonClipper.h"
#include "TpDevuroToolManager.h"
#include "TpLSVBase.h"
#include "TpRazereVivaController.h"
#include "TpToolClock.h"
#include "TpToolNeighbours.h"
#include "qoPlaybackManager.h"

namespace {

// Passed as the stack index in the PaintCore calls below.
const int kCurrentStack = -2;
const double kDoubleClickSeconds = 0.4;
const double kCompressSeconds = 0.01;

// The tile of the previous generateRedraw, shared by every tool.
struct SharedRedraw {
    bool called = false;
    ilTile tile;
};

SharedRedraw& sharedRedraw()
{
    static SharedRedraw redraw;
    return redraw;
}

} // namespace

TpTool::TpTool(TpDevuroToolManager* manager, bool compress) : qoTool(manager)
{
    // Without a compressor the defer methods return false and no signals are connected.
    if (compress) {
        m_compressor = std::make_unique<EventCompressHelper>(kCompressSeconds);
        connectEventCompressHelperSignals(true);
    }
}

TpTool::~TpTool()
{
    // The callbacks hold this object's address, so they are removed before the members go.
    connectEventCompressHelperSignals(false);
}

void TpTool::BakeDown(bool) {}
void TpTool::onHandleDeferPenDown(const TpPenEvent&) {}
void TpTool::onHandleDeferPenDrag(const TpPenEvent&) {}
void TpTool::onHandleDeferPenUp(const TpPenEvent&) {}
void TpTool::commit() {}

void TpTool::connectEventCompressHelperSignals(bool connect)
{
    if (!m_compressor)
        return;
    if (!connect) {
        m_compressor->sigDown.disconnectInstance(this);
        m_compressor->sigDrag.disconnectInstance(this);
        m_compressor->sigUp.disconnectInstance(this);
        return;
    }
    using Handler = qoRTB::FunctionArgMember<const TpPenEvent&, TpTool>;
    m_compressor->sigDown.addCallback(new Handler(this, &TpTool::onHandleDeferPenDown), m_signalClient);
    m_compressor->sigDrag.addCallback(new Handler(this, &TpTool::onHandleDeferPenDrag), m_signalClient);
    m_compressor->sigUp.addCallback(new Handler(this, &TpTool::onHandleDeferPenUp), m_signalClient);
}

void TpTool::activeToolPaletteIcon(bool active)
{
    TpToolNeighbours::theOne().activeToolPaletteIcon(int(getToolName()), active);
}

bool TpTool::deferPenDown(const TpPenEvent& event)
{
    return m_compressor && m_compressor->handlePenDown(event);
}

bool TpTool::deferPenDrag(const TpPenEvent& event)
{
    return m_compressor && m_compressor->handlePenDrag(event);
}

bool TpTool::deferPenUp(const TpPenEvent& event)
{
    return m_compressor && m_compressor->handlePenUp(event);
}

bool TpTool::canStroke() const
{
    if (!PaintCore.GetLayerStack(kCurrentStack))
        return false;
    // Painting needs exactly one selected layer, whereas canXform accepts several.
    if (TpToolNeighbours::theOne().multiSelectedLayerCount() != 1)
        return false;
    const int layer = PaintCore.GetCurrentLayer(kCurrentStack);
    if (layer < 0)
        return false;
    bool isGroup = false, isText = false, active = false, locked = false, channelLocked = false;
    PSDBlendMode blend{};
    // The current layer's index counts the layers inside groups.
    if (!PaintCore.GetLayerProperties(layer, isGroup, isText, active, locked, channelLocked, blend, kCurrentStack,
                                      true))
        return false;
    return PaintCore.isLayerActive(layer, kCurrentStack, nullptr) && !locked && !isText && !isGroup;
}

bool TpTool::canXform() const
{
    if (PaintCore.GetLayerStack(kCurrentStack)) {
        // One locked layer anywhere in the selection refuses the transform. Unlike canStroke, text
        // layers and groups are not refused here.
        TpToolNeighbours& neighbours = TpToolNeighbours::theOne();
        if (neighbours.multiSelectedLayerCount() < 1 || neighbours.anySelectedLayerLocked())
            return false;
    }
    const int layer = PaintCore.GetCurrentLayer(kCurrentStack);
    return layer >= 0 && PaintCore.isLayerActive(layer, kCurrentStack, nullptr) &&
           !PaintCore.isLayerLocked(layer, kCurrentStack);
}

bool TpTool::checkDoubleClick(bool down)
{
    // Downs and ups are timed separately, so an up shortly after its own down is not taken for a
    // second click.
    double& previous = down ? m_lastDownTime : m_lastUpTime;
    // A replay finds the double clicks of the recording, whatever its speed.
    const qoPlaybackManager* playback = qoPlaybackManager::existingInstance();
    const double now = playback && playback->isPlaying() ? playback->recordedTime() : get_time();
    // A previous time of 0 means no click yet, and a clock that has gone backwards gives no double
    // click. Since the time is stored after every click, downs at 1.0, 1.3 and 1.6 seconds make
    // both the second and the third a double click.
    m_isDoubleClick = previous > 0 && now >= previous && now - previous < kDoubleClickSeconds;
    previous = now;
    return m_isDoubleClick;
}

double TpTool::get_time() const
{
    return TpToolClock::theOne().seconds();
}

TpDevuroToolManager* TpTool::devuroToolManager() const
{
    // Null when the manager is of another type, so callers must check.
    return dynamic_cast<TpDevuroToolManager*>(m_manager);
}

void TpTool::constrainPoint(Point& p)
{
    // The longer side sets both sides, which makes the drag from m_startPoint a square in the same
    // quadrant. With the start at (10, 10), the point (4, 13) gives length 6 and becomes (4, 16).
    const float length = std::max(std::fabs(p.x - m_startPoint.x), std::fabs(p.y - m_startPoint.y));
    p.x = m_startPoint.x > p.x ? m_startPoint.x - length : m_startPoint.x + length;
    p.y = m_startPoint.y > p.y ? m_startPoint.y - length : m_startPoint.y + length;
}

void TpTool::getHorizontalOrVerticalPoint(const TpPenEvent& e, const Point& start, Point& out)
{
    // The event is scaled first, so start must already be in scaled units. With shift, start (10,
    // 10) and p (30, 18) give (30, 10); equal distances keep start's x.
    const Point p(e.m_x * e.m_viewScale, e.m_y * e.m_viewScale);
    if (!(e.m_modifiers & TpPenEvent::kShift)) {
        out = p;
        return;
    }
    if (std::fabs(p.x - start.x) > std::fabs(p.y - start.y))
        out = Point(p.x, start.y);
    else
        out = Point(start.x, p.y);
}

void TpTool::generateRedraw(ilTile tile)
{
    SharedRedraw& shared = sharedRedraw();
    TpRazereVivaController* controller = TpRazereVivaController::currentRazereVivaController();
    // The first call has no previous tile to join with, so it redraws everything.
    if (!shared.called) {
        if (controller)
            controller->redrawAllNoDamage();
        shared.called = true;
    } else if (auto* viewer = controller ? static_cast<TpLSVBase*>(controller->getLayerStackViewer()) : nullptr) {
        // The view's own viewer, as the other tools find it: the stack's is
        // the host's, which only the program makes a view's.
        const ilTile& old = shared.tile;
        // The union of the old and new tiles erases the previous drawing as well as showing the
        // new one, with 3 pixels added on each side. An old tile at x 10, 20 wide, and a new one
        // at 25, 10 wide, give x 10 and width 31, so 7 to 38 is invalidated.
        const int x = std::min(old.x, tile.x);
        const int y = std::min(old.y, tile.y);
        const int width = std::max(old.x + old.nx, tile.x + tile.nx) - x + 6;
        const int height = std::max(old.y + old.ny, tile.y + tile.ny) - y + 6;
        viewer->invalidateTile(ilTile(x - 3, y - 3, 0, width, height, 1), true);
    }
    shared.tile = tile;
}

void TpTool::resetSharedRedrawTile()
{
    // Makes the next generateRedraw a first call again, with a full redraw.
    sharedRedraw() = SharedRedraw();
}

void TpTool::updateScreenRegion(const float* xy, int count)
{
    TpRazereVivaController* controller = TpRazereVivaController::currentRazereVivaController();
    if (!controller || !xy || count < 1)
        return;
    // The array holds count pairs of x and y; their bounding box is what gets invalidated.
    float minX = xy[0], maxX = xy[0], minY = xy[1], maxY = xy[1];
    for (int i = 1; i < count; ++i) {
        minX = std::min(minX, xy[2 * i]);
        maxX = std::max(maxX, xy[2 * i]);
        minY = std::min(minY, xy[2 * i + 1]);
        maxY = std::max(maxY, xy[2 * i + 1]);
    }
    ilTile tile(int(minX), int(minY), 0, int(maxX - minX + 1), int(maxY - minY + 1), 1);
    controller->invalidateTile(&tile);
    controller->updateWindow();
}

namespace {

using Polygon = PCore::PolygonClipper::Polygon;
using Point = PCore::PolygonClipper::Point;

// With back set the rotation is applied, otherwise it is undone, changing the vertices in place.
void turn(Polygon& polygon, const LayerStackTransform& turning, bool back)
{
    for (Point& p : polygon) {
        if (back)
            turning.XformCoords(p.x, p.y, LayerStackTransform::ScaleStrategy(0), false);
        else
            turning.InvXformCoords(p.x, p.y, LayerStackTransform::ScaleStrategy(0), false);
    }
}

// Crossing count of a horizontal ray; odd is inside.
bool inside(const Polygon& polygon, float px, float py)
{
    int crossings = 0;
    const size_t n = polygon.size();
    for (size_t i = 0; i < n; ++i) {
        const float x1 = polygon[i].x, y1 = polygon[i].y;
        const float x2 = polygon[(i + 1) % n].x, y2 = polygon[(i + 1) % n].y;
        // An edge counts when px is within its x range and the edge lies at or beyond py in y. The
        // range excludes its lower end, so a vertex shared by two edges is not counted twice as
        // the outline passes through it. Nearly vertical edges are skipped before the division.
        if (std::min(x1, x2) < px && px <= std::max(x1, x2) && (py < y1 || py <= y2) &&
            std::fabs(x2 - x1) >= 1e-6f && y1 + (px - x1) * (y2 - y1) / (x2 - x1) >= py)
            ++crossings;
    }
    return crossings % 2 == 1;
}

} // namespace

bool TpTool::arePointsInsideVisibleCanvas(const float* xy, int count)
{
    TpRazereVivaController* controller = TpRazereVivaController::currentRazereVivaController();
    const LayerStackTransform* view = PaintCore.GetLayerStackTransform(kCurrentStack);
    if (!xy || count < 1 || !controller || !view)
        return false;
    const float W = float(controller->width()), H = float(controller->height());
    int cx = 0, cy = 0, w = 0, h = 0;
    PaintCore.GetCanvasBounds(cx, cy, w, h, kCurrentStack);
    Polygon corners;
    for (Point p : {Point(0, 0), Point(float(w), 0), Point(float(w), float(h)), Point(0, float(h))}) {
        // The canvas corners go into view coordinates, the same space as the window rectangle and
        // the points tested.
        view->XformCoords(p.x, p.y, LayerStackTransform::ScaleStrategy(0), false);
        corners.push_back(p);
    }
    const PCore::PolygonClipper clipper(0, 0, W, H);
    Polygon visible;
    clipper.Clip(corners, visible);
    if (visible.empty())
        return false;
    // In a rotated view the visible part is turned upright about the view's centre, clipped to the
    // window again and turned back. What remains lies within the window both as shown and upright.
    if (view->m_angle != 0) {
        LayerStackTransform turning;
        turning.m_centreX = view->m_centreX;
        turning.m_centreY = view->m_centreY;
        turning.m_angle = view->m_angle;
        // The matrix depends on the centre and angle, so it is rebuilt after they are set and
        // before turn uses it.
        turning.RegenMatrix();
        turn(visible, turning, false);
        Polygon clipped;
        clipper.Clip(visible, clipped);
        if (clipped.empty())
            return false;
        turn(clipped, turning, true);
        visible.swap(clipped);
    }
    // One point outside is enough to fail the whole set.
    for (int i = 0; i < count; ++i)
        if (!inside(visible, xy[2 * i], xy[2 * i + 1]))
            return false;
    return true;
}
