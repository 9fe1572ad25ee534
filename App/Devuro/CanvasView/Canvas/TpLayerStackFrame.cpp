/*
 * Paints one canvas frame: the layer stack first, then the crop, selection and tool outlines, then
 * overlay images and pucks, so later items cover earlier ones. Outline points come from the
 * installed overlay tools or from the selection mask, are brought to view coordinates with y up
 * where needed, and go to the renderer with line widths scaled by m_viewScale. The mask's outline
 * is traced only when the mask has changed and is kept in MaskImageManager between frames. While
 * such an outline exists, a timer owned through the view keeps asking for new frames to move the
 * dashes.
 */
#include "TpLayerStackFrame.h"

#include <algorithm>

#include "Boundary3d.h"
#include "ImageToLineSegsConvertor.h"
#include "LayerStackTransform.h"
#include "LineSegments.h"
#include "MarchingAntDrawAlg.h"
#include "MaskImageManager.h"
#include "PaintManager.h"
#include "TpCanvasOverlayTools.h"
#include "TpCocoaLayerStackView.h"
#include "TpCoords.h"
#include "TpEngineTimers.h"
#include "TpRenderer.h"
#include "TpSelectionMaskTransfer.h"
#include "ilSmartImage.h"
#include "qoUndoManager.h"

namespace {

using Tools = TpCanvasOverlayTools;

// Works on a copy, so the renderer's shared style constants keep their own widths.
TpRenderer::LineStyle scaled(TpRenderer::LineStyle style, float scale)
{
    style.m_width *= scale;
    return style;
}

// Each colour byte moved towards white by the line's opacity halved.
uint32_t faded(uint32_t colour, float opacity)
{
    // The top byte, alpha, is kept as it is. A black byte becomes 255 - 127 = 128 at opacity 1 and
    // 255 - 63 = 192 at opacity 0.5; a white byte stays 255.
    uint32_t out = colour & 0xff000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const int c = int((colour >> shift) & 0xff);
        out |= uint32_t(255 - int(float(255 - c) * opacity * 0.5f)) << shift;
    }
    return out;
}

// Points are x, y pairs: an empty list draws nothing, and an odd value at the end is dropped by
// the division.
void drawPoints(TpRenderer& renderer, const std::vector<float>& points, bool closed,
                const TpRenderer::LineStyle& style)
{
    if (points.size() >= 2)
        renderer.drawPolyline(points.data(), int(points.size() / 2), closed, style);
}

} // namespace

TpLayerStackFrame::TpLayerStackFrame(TpCocoaLayerStackView& view, TpRenderer& renderer)
    : m_view(view), m_renderer(renderer)
{
}

void TpLayerStackFrame::PaintHandler(const ilTile& tile, bool direct, bool vfb, TpVFBParms* parms)
{
    m_renderer.beginDraw(tile);
    m_renderer.drawLayerStack(!m_view.isRedrawBlocked(), direct, vfb, parms);
    // Any other source gets the layer stack alone. With parms given, the outlines are left out
    // while overlays and pucks are still drawn. No path returns early, so beginDraw is matched by
    // endDraw.
    if (m_renderer.isDocumentSource()) {
        if (!parms) {
            drawCropBound(tile, vfb);
            drawSelection();
            drawTransformLayerBoundary();
            drawPerspectiveGuides();
            drawShape();
            drawSymmetryLines();
        }
        paintManipOverlays(false);
        drawPucks();
    }
    m_renderer.endDraw();
}

// ---- crop and selection ------------------------------------------------------------

void TpLayerStackFrame::drawCropBound(const ilTile& tile, bool vfb)
{
    Tools& tools = Tools::theOne();
    if (tools.newSelectToolUsed()) {
        if (!tools.isCropRegionSelected(Tools::kNewCrop))
            return;
        m_renderer.drawCropBound(tools.cropScreenRegion(Tools::kNewCrop, tile), vfb);
        TpRenderer::LineStyle white;
        white.m_colour = 0xffffffff;
        // This outline already has y up, so it is not flipped as the selecting outlines are.
        drawPoints(m_renderer, tools.cropOutline(), true, scaled(white, m_viewScale));
    } else if (tools.isCropRegionSelected(Tools::kRectangleCrop)) {
        m_renderer.drawCropBound(tools.cropScreenRegion(Tools::kRectangleCrop, tile), vfb);
    }
}

void TpLayerStackFrame::drawSelection()
{
    Tools& tools = Tools::theOne();
    // With the old tools the mask is neither pulled nor traced here; only the outline a tool is
    // dragging out is drawn.
    if (!tools.newSelectToolUsed()) {
        drawSelectingRegion(true);
        return;
    }
    drawSelectionMask();
    auto selecting = [&tools](int id) { return tools.isToolActive(id) && tools.isSelecting(id); };
    // Quick transform can be the active tool while the new selection tool does the selecting, so
    // the active test and the selecting test name different ids here.
    if (selecting(Tools::kNewSelect) || selecting(Tools::kNewSelectSecond) || selecting(Tools::kNewCrop) ||
        (tools.isToolActive(Tools::kQuickTransform) && tools.isSelecting(Tools::kNewSelect)))
        drawSelectingRegion(false);
    // A classic selection tool, reached by its command or a replay, keeps
    // its outline itself.
    if (tools.isToolActive(Tools::kRectangleSelect) || tools.isToolActive(Tools::kLasso))
        drawSelectingRegion(true);
}

void TpLayerStackFrame::drawSelectingRegion(bool old)
{
    Tools& tools = Tools::theOne();
    std::vector<float> points;
    // The first tool in the row with a non-empty outline wins and the rest are not asked; -1 only
    // pads the shorter row.
    const int order[2][3] = {{Tools::kNewSelect, Tools::kNewCrop, -1},
                             {Tools::kRectangleSelect, Tools::kLasso, Tools::kRectangleCrop}};
    for (int id : order[old ? 1 : 0])
        if (id >= 0 && points.empty())
            points = tools.selectingOutline(id);
    // The tools give y downwards; the renderer draws with y up.
    const float height = float(m_view.viewHeight());
    // Starting at 1 in steps of 2 touches just the y values: in a view 600 high, y = 100 becomes
    // 500.
    for (size_t i = 1; i < points.size(); i += 2)
        points[i] = height - points[i];
    drawPoints(m_renderer, points, true, scaled(TpRenderer::StaticBlackWhiteDashedLine, m_viewScale));
}

void TpLayerStackFrame::drawSelectionMask()
{
    // Leaving here, before the modified flag is looked at, keeps a change pending, so it is traced
    // in the first frame after the undo manager is idle.
    if (qoUndo::Manager* undo = qoUndo::getInstalledManager())
        if (undo->currentlyActive())
            return;
    MaskImageManager& keeper = *MaskImageManager::instance();
    MaskImage& mask = *keeper.paintCoreSelectionMaskImage();
    TpSelectionMaskTransfer::pullIfNeeded(keeper);
    // The flag is read after the pull and cleared once used, so frames that only move the dashes
    // reuse the stored outlines instead of tracing again.
    if (mask.modified()) {
        mask.clearModified();
        traceMaskOutline();
    }
    MaskImageManager::Outlines& outlines = keeper.getMaskingBoundaryPoints();
    const int timer = m_view.selectionAntsTimerId();
    // With nothing selected the timer would go on invalidating the view for no visible change, so
    // it is stopped and its id set to 0, which means not running.
    if (outlines.empty()) {
        if (timer > 0) {
            ZUZ_TP_StopTimer(timer);
            m_view.setSelectionAntsTimerId(0);
        }
        return;
    }
    // An id above 0 means the timer runs, so repeated frames do not start a second one. A negative
    // result is stored as 0, and the next frame tries again. The view is handed to the callback as
    // a bare pointer and must outlive the timer.
    if (timer <= 0)
        m_view.setSelectionAntsTimerId(std::max(0, ZUZ_TP_StartTimer(kAntsMilliseconds, &selectionAntsTimerCallback,
                                                                     &m_view)));
    const TpRenderer::LineStyle style = scaled(TpRenderer::DynamicBlackWhiteDashedLine, m_viewScale);
    for (const MaskImageManager::Points2D& outline : outlines) {
        // Converted in a copy: the stored outline stays in canvas coordinates, since it is drawn
        // again in later frames and would otherwise be converted twice. m_points is a member, so
        // its memory is reused.
        m_points.assign(outline.points.get(), outline.points.get() + 2 * outline.count);
        for (size_t i = 0; i + 1 < m_points.size(); i += 2)
            TpCoords::convertToScreenCoords(m_points[i], m_points[i + 1]);
        drawPoints(m_renderer, m_points, true, style);
    }
}

void TpLayerStackFrame::traceMaskOutline()
{
    MaskImageManager& keeper = *MaskImageManager::instance();
    MaskImage& mask = *keeper.paintCoreSelectionMaskImage();
    // Cleared before the empty test, so an empty mask leaves no outlines behind, and that is what
    // makes drawSelectionMask stop the timer.
    keeper.clearMaskingBoundaryPoints();
    if (mask.isEmpty())
        return;
    // The outline is traced where the pixels lie and moved by the offset
    // the mask has while it is dragged.
    const ilTile area = mask.imageTile();
    const ilTile canvas = mask.canvasTile();
    // The mask's pixels become line segments, these are joined into boundaries, and each boundary
    // ends up as one list of 2D points in the manager.
    Masking::ImageToLineSegsConvertor convertor(mask.getZUZImage(), area);
    qo::Reference<Masking::LineSegments> segments(new Masking::LineSegments);
    segments->setLineSegsList(convertor.doConvert(canvas.x + canvas.nx, canvas.y + canvas.ny, true));
    qo::list<Masking::Boundary3d> boundaries;
    Masking::MarchingAntDrawAlg().computeMaskBoundaries(segments.get(), boundaries);
    int dx = 0, dy = 0;
    mask.getOffset(dx, dy);
    const float left = float(canvas.x), bottom = float(canvas.y);
    const float right = float(canvas.x + canvas.nx), top = float(canvas.y + canvas.ny);
    // Inside the canvas a crack lies between two pixels: half a pixel back
    // puts the line on the pixel's centre, except on the canvas edge.
    auto place = [](float v, float low, float high) {
        // Clamping comes first, so parts dragged off the canvas lie flat on its edge. On a canvas
        // from 0 to 100 with dx = 3, x = 40 gives 43 and then 42.5, while x = 99 gives 102 and
        // stays at 100.
        v = std::min(std::max(v, low), high);
        return v == low || v == high ? v : v - 0.5f;
    };
    for (const Masking::Boundary3d& boundary : boundaries) {
        // A single vertex makes no line.
        const int count = boundary.vertexCount();
        if (count < 2)
            continue;
        MaskImageManager::Points2D outline;
        outline.points = boundary.positions2D();
        outline.count = count;
        for (int i = 0; i < count; ++i) {
            float& x = outline.points[2 * i];
            float& y = outline.points[2 * i + 1];
            x = place(x + float(dx), left, right);
            y = place(y + float(dy), bottom, top);
        }
        keeper.getMaskingBoundaryPoints().push_back(std::move(outline));
    }
}

void TpLayerStackFrame::selectionAntsTimerCallback(void* data)
{
    // The data must be exactly the view pointer given when the timer was started, because the cast
    // checks nothing.
    auto* view = static_cast<TpCocoaLayerStackView*>(data);
    MaskImage& mask = *MaskImageManager::instance()->paintCoreSelectionMaskImage();
    const ilTile tile = TpRenderer::antsStepTile(mask.imageTile());
    TpRenderer::marchAntsTrigger();
    // Nothing is drawn from the timer: it advances the dashes and marks the area as invalid, and
    // the movement shows when the view next paints.
    view->invalidateTile(tile, true);
}

// ---- tool outlines -------------------------------------------------------------------

void TpLayerStackFrame::drawTransformLayerBoundary()
{
    Tools& tools = Tools::theOne();
    // Either transform tool may own the boundary, but it is drawn only while a temporary layer is
    // being transformed.
    if (!(tools.isToolActive(Tools::kLayerTransform) || tools.isToolActive(Tools::kQuickTransform)) ||
        !tools.isTransformingTempLayer())
        return;
    const TpRenderer::LineStyle style = scaled(TpRenderer::StaticBlackWhiteDashedLine, m_viewScale);
    // The polygons are returned by value, so converting them in place does not touch the tool's
    // own data.
    for (std::vector<float>& polygon : tools.transformBoundary()) {
        for (size_t i = 0; i + 1 < polygon.size(); i += 2)
            TpCoords::convertToScreenCoords(polygon[i], polygon[i + 1]);
        drawPoints(m_renderer, polygon, true, style);
    }
}

void TpLayerStackFrame::drawPerspectiveGuides()
{
    // No tool test is needed: without guides the list is empty. The points already have y up and
    // go to the renderer unchanged.
    for (const Tools::Curve& curve : Tools::theOne().perspectiveCurves()) {
        TpRenderer::LineStyle style;
        style.m_kind = curve.dashed ? TpRenderer::LineStyle::kStaticDashes : TpRenderer::LineStyle::kSolid;
        style.m_colour = curve.colour;
        drawPoints(m_renderer, curve.points, curve.closed, scaled(style, m_viewScale));
    }
}

void TpLayerStackFrame::drawShape()
{
    Tools& tools = Tools::theOne();
    if (!tools.isShapeExecuting())
        return;
    bool closed = false;
    const std::vector<float> points = tools.shapePoints(closed);
    drawPoints(m_renderer, points, closed, scaled(TpRenderer::StaticBlackWhiteDashedLine, m_viewScale));
}

void TpLayerStackFrame::drawSymmetryLines()
{
    Tools& tools = Tools::theOne();
    // A hidden symmetry tool counts as opacity 0, so one test covers both cases; written this way
    // it also turns away a NaN.
    const float opacity = tools.isSymmetryShown() ? tools.symmetryLineOpacity() : 0.0f;
    if (!(opacity > 0))
        return;
    TpRenderer::LineStyle style = scaled(TpRenderer::StaticBlackWhiteDashedLine, m_viewScale);
    style.m_colour = faded(style.m_colour, opacity);
    // Four values are two points, the least that makes a line; drawPoints alone would let a single
    // point through.
    for (const std::vector<float>& line : tools.symmetryLines())
        if (line.size() >= 4)
            drawPoints(m_renderer, line, false, style);
}

// ---- images --------------------------------------------------------------------------

void TpLayerStackFrame::paintManipOverlays(bool aboveZero)
{
    for (int i = 0; i < m_view.overlayCount(); ++i) {
        const TpLSVBase::OverlayInfo& overlay = *m_view.overlayAt(i);
        // Passing false picks the overlays with m_z below 0, passing true those from 0 up. Within
        // a group they are drawn in index order, not sorted by m_z, so a later index covers an
        // earlier one.
        if ((overlay.m_z >= 0) != aboveZero)
            continue;
        ilVQMemoryImg* image = overlay.drawnImage();
        if (!image)
            continue;
        // With m_fadedImage set, m_opacity is not applied and the image is drawn at full strength.
        m_renderer.drawOverlay(image, overlay.m_offset, overlay.m_fadedImage ? 1.0f : overlay.m_opacity);
    }
}

void TpLayerStackFrame::drawPucks()
{
    // Each of the three images is optional. The outline shares the puck's position but is drawn
    // last, so it stays visible above the UI overlay.
    if (ilVQMemoryImg* puck = m_view.puckImage())
        m_renderer.drawOverlay(puck, m_view.puckPosition(), 1.0f);
    if (ilVQMemoryImg* overlay = m_view.uiOverlay())
        m_renderer.drawOverlay(overlay, m_view.uiOverlayPosition(), 1.0f);
    if (ilVQMemoryImg* outline = m_view.puckOutlineImage())
        m_renderer.drawOverlay(outline, m_view.puckPosition(), 1.0f);
}
