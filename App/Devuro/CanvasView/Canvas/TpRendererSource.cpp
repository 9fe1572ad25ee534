/*
 * Answers a renderer's questions about its canvas by passing them on, either to a document or to
 * the paint core with a stack index. Both sources turn a missing transform or colour into a
 * neutral value, so the renderer needs no null checks for those two. Images and update regions can
 * still be null. Neither source keeps canvas state of its own, so answers follow the document or
 * stack as it is at the time of the call.
 */
#include "TpRendererSource.h"

#include "PaintManager.h"
#include "TpDevuroDocument.h"

namespace {
const LayerStackTransform& identity()
{
    // Handed out by reference, so it has to outlive the call; one static object serves both kinds
    // of source.
    static const LayerStackTransform transform;
    return transform;
}
} // namespace

TpRendererSource::~TpRendererSource() = default;

// ---- a document -------------------------------------------------------------

qo::Reference<ilVQMemoryImg> TpRendererSourceDoc::GetUpdateImage(bool vfb)
{
    // The document is not owned: it must outlive this source or be replaced through the renderer's
    // setRendererSource first.
    return m_document ? m_document->GetUpdateImage(vfb) : nullptr;
}

const LayerStackTransform& TpRendererSourceDoc::GetLayerStackTransform()
{
    return m_document ? m_document->GetLayerStackTransform() : identity();
}

void TpRendererSourceDoc::GetLayerStackOffset(int& x, int& y)
{
    x = y = 0;
    if (m_document)
        m_document->GetLayerStackOffset(x, y);
}

ilTile TpRendererSourceDoc::GetUpdateVFBRegion()
{
    // Zero width and height make the damage empty, so outside frame-buffer mode the renderer
    // fetches no image.
    return m_document ? m_document->GetUpdateVFBRegion() : ilTile(0, 0, 0, 0, 0, 1);
}

const ilPageTileManager* TpRendererSourceDoc::GetUpdateRegions()
{
    return m_document ? m_document->GetUpdateRegions() : nullptr;
}

void TpRendererSourceDoc::LayerStackToVFBCoords(float& x, float& y)
{
    if (!m_document)
        return;
    // The document converts a point in place, so the coordinates go through a local one and are
    // copied back. Without a document they stay as they were.
    TpDevuroDocument::Point point(x, y);
    m_document->LayerStackToVFBCoords(point);
    x = point.x;
    y = point.y;
}

void TpRendererSourceDoc::BeginScreenUpdate()
{
    if (m_document)
        m_document->BeginScreenUpdate();
}

void TpRendererSourceDoc::EndScreenUpdate()
{
    if (m_document)
        m_document->EndScreenUpdate();
}

int TpRendererSourceDoc::GetLayerStackHandle()
{
    return m_document ? m_document->GetLayerStackHandle() : -1;
}

bool TpRendererSourceDoc::IsBackgroundColorOn()
{
    return m_document && m_document->IsBackgroundColorOn();
}

PaintColor TpRendererSourceDoc::GetBackgroundColor()
{
    // All zero packs to 0 in the renderer's drawImgTexture, which leaves the checker on.
    return m_document ? m_document->GetBackgroundColor() : PaintColor(0, 0, 0, 0);
}

// ---- a bare layer stack -------------------------------------------------------

qo::Reference<ilVQMemoryImg> TpRendererSourceLayerStack::GetUpdateImage(bool vfb)
{
    return PaintCore.GetUpdateImage(m_stack, vfb);
}

const LayerStackTransform& TpRendererSourceLayerStack::GetLayerStackTransform()
{
    const LayerStackTransform* transform = PaintCore.GetLayerStackTransform(m_stack);
    // The reference may point into the core's own transform, so use it at once rather than keeping
    // it.
    return transform ? *transform : identity();
}

void TpRendererSourceLayerStack::GetLayerStackOffset(int& x, int& y)
{
    x = y = 0;
    PaintCore.GetLayerStackOffset(x, y, m_stack);
}

ilTile TpRendererSourceLayerStack::GetUpdateVFBRegion()
{
    return PaintCore.GetUpdateVFBRegion(m_stack);
}

const ilPageTileManager* TpRendererSourceLayerStack::GetUpdateRegions()
{
    return PaintCore.GetUpdateRegions(m_stack);
}

void TpRendererSourceLayerStack::LayerStackToVFBCoords(float& x, float& y)
{
    PaintCore.LayerStackToVFBCoords(m_stack, x, y);
}

void TpRendererSourceLayerStack::BeginScreenUpdate()
{
    PaintCore.BeginScreenUpdate(m_stack);
}

void TpRendererSourceLayerStack::EndScreenUpdate()
{
    PaintCore.EndScreenUpdate(m_stack);
}

bool TpRendererSourceLayerStack::IsBackgroundColorOn()
{
    return PaintCore.IsBackgroundColorOn(m_stack);
}

PaintColor TpRendererSourceLayerStack::GetBackgroundColor()
{
    const PaintColor* colour = PaintCore.GetBackgroundColor(m_stack);
    // The colour is returned by value, so the caller's copy does not depend on the core's pointer.
    return colour ? *colour : PaintColor(0, 0, 0, 0);
}
