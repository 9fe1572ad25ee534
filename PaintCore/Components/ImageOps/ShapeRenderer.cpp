/*
 * Destroys and replaces the mask where ilSmartImage is a complete type.
 */
#include "ShapeRenderer.h"

#include "ilSmartImage.h"

ShapeRenderer::~ShapeRenderer() = default;

void ShapeRenderer::SetShapeMask(ilSmartImage* mask)
{
    if (mask && mask != m_mask.get())
        m_mask = mask;
}
