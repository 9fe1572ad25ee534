/*
 * Turns mouse and tablet events into strokes of the paint engine, PaintCore. The handlers pass
 * press, move and release on to penDown, penDrag and penUp, which share m_stroking: without an
 * open stroke, drags and releases do nothing. A press that passes penDown's checks loads the pen
 * or eraser again, so a brush the engine held before doesn't carry over.
 */
#include "TpCocoaSimpleRazereViva.h"

#include <algorithm>

#include <QMouseEvent>
#include <QTabletEvent>

#include "BrushParameters.h"
#include "BrushPreset.h"
#include "PaintManager.h"
#include "StrokeParameters.h"

namespace {

// The preset fills both parameter sets, then colour, radius and opacity limits are overwritten, so
// pen and eraser share one range and differ by preset and by alpha, 1 or 0.
void useBrush(const BrushPreset& preset, const PaintColor& colour)
{
    BrushParameters brush;
    StrokeParameters stroke;
    preset.replicate()->getBrushStrokeParams(brush, stroke);
    brush.color = colour;
    brush.minRadius = 1.1f;
    brush.maxRadius = 1.4f;
    brush.minOpacity = 0.05f;
    brush.maxOpacity = 0.4f;
    PaintCore.SetStrokeParameters(stroke);
    PaintCore.SetBrushParameters(brush, true);
}

} // namespace

TpCocoaSimpleRazereViva::TpCocoaSimpleRazereViva(QWidget* parent) : TpCocoaPaintCoreView(parent)
{
    useCursor();
}

void TpCocoaSimpleRazereViva::setBrush()
{
    useBrush(BrushPreset::s_PEN_SMALL(), PaintColor(0, 0, 0, 1));
}

void TpCocoaSimpleRazereViva::setEraser()
{
    useBrush(BrushPreset::s_ERASER_SMALL(), PaintColor(0, 0, 0, 0));
}

void TpCocoaSimpleRazereViva::setLocked(bool locked)
{
    TpCocoaPaintCoreView::setLocked(locked);
    useCursor();
}

void TpCocoaSimpleRazereViva::useCursor()
{
    setCursor(isLocked() ? Qt::ForbiddenCursor : Qt::CrossCursor);
}

void TpCocoaSimpleRazereViva::penDown(bool eraser)
{
    if (m_stroking || isLocked() || layerStack() < 0)
        return;
    // Set before the stroke: the engine keeps its brush during one.
    if (eraser)
        setEraser();
    else
        setBrush();
    PaintCore.BeginOperation();
    PaintCore.BeginBrushStroke();
    // Read back from the engine, so penDrag adds no points when no stroke began.
    m_stroking = PaintCore.InBrushStroke();
}

void TpCocoaSimpleRazereViva::penDrag(float x, float y, float pressure)
{
    if (!m_stroking || isLocked())
        return;
    // Pressure beyond 0 to 1 is clamped to keep both values in range: 0.5 gives radius 1.25 and
    // flow 0.225, and 1.3 counts as 1.
    const float p = std::min(1.0f, std::max(0.0f, pressure));
    addStrokePoint(x, y, m_minRadius + (m_maxRadius - m_minRadius) * p, m_minFlow + (m_maxFlow - m_minFlow) * p);
}

void TpCocoaSimpleRazereViva::penUp()
{
    if (!m_stroking || isLocked())
        return;
    m_stroking = false;
    PaintCore.EndBrushStroke();
    PaintCore.EndOperation(true);
}

void TpCocoaSimpleRazereViva::addStrokePoint(float x, float y, float radius, float flow)
{
    PaintCore.AddStrokePoint(x, y, radius, flow, 1, 0, false, false, 1);
}

void TpCocoaSimpleRazereViva::mousePressEvent(QMouseEvent* event)
{
    // Mouse events synthesized from other input are dropped, since tabletEvent already paints for
    // the pen.
    if (event->source() != Qt::MouseEventNotSynthesized)
        return;
    penDown();
}

void TpCocoaSimpleRazereViva::mouseMoveEvent(QMouseEvent* event)
{
    if (event->source() != Qt::MouseEventNotSynthesized || !(event->buttons() & Qt::LeftButton))
        return;
    // A mouse presses fully.
    penDrag(float(event->localPos().x()) * viewScale(), float(height() - event->localPos().y()) * viewScale(), 1);
}

void TpCocoaSimpleRazereViva::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->source() != Qt::MouseEventNotSynthesized)
        return;
    penUp();
}

void TpCocoaSimpleRazereViva::tabletEvent(QTabletEvent* event)
{
    // Accepted whatever its type, because Qt sends a mouse event in place of an ignored tablet
    // event.
    event->accept();
    if (event->type() == QEvent::TabletPress) {
        penDown(event->pointerType() == QTabletEvent::Eraser);
    } else if (event->type() == QEvent::TabletMove) {
        // Qt's y runs down, the engine's up: in a view 200 high at scale 2, y 50 becomes 300.
        penDrag(float(event->posF().x()) * viewScale(), float(height() - event->posF().y()) * viewScale(),
                float(event->pressure()));
    } else if (event->type() == QEvent::TabletRelease) {
        penUp();
    }
}
