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
