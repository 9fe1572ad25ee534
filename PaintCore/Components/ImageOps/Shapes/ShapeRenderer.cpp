#include "ShapeRenderer.h"

#include "ilSmartImage.h"

int ShapeRenderer::sm_liveCount = 0;

ShapeRenderer::ShapeRenderer()
{
    ++sm_liveCount;
}

ShapeRenderer::~ShapeRenderer()
{
    --sm_liveCount;
}

void ShapeRenderer::Render(PaintOps* painter, Shape* shape)
{
    if (!painter || !shape)
        return;
    if (m_maskDirty)
        RenderShapeMask(shape);
    RenderShape(painter, shape);
}

ilTile ShapeRenderer::GetCrvBounds(Shape*)
{
    return ilTile(0, 0, 0, 0, 0, 0);
}

void ShapeRenderer::Init(ShapeRenderer* other)
{
    if (!other) {
        m_renderNeeded = m_maskDirty = false;
        m_mask = nullptr;
        return;
    }
    m_renderNeeded = other->m_renderNeeded;
    m_maskDirty = other->m_maskDirty;
    m_mask = other->m_mask;
}

void ShapeRenderer::SetShapeMask(ilSmartImage* mask)
{
    if (mask && mask != m_mask.get())
        m_mask = mask;
}

int ShapeRenderer::liveCount()
{
    return sm_liveCount;
}
