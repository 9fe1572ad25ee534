/*
 * Defines the one PaintCore instance and keeps its optional background colour, which is handed out
 * for stack -2 alone.
 */
#include "PaintManager.h"

PaintManager PaintCore;

const PaintColor* PaintManager::GetBackgroundColor(int stack) const
{
    if (stack != -2 || !m_hasBackgroundColor)
        return nullptr;
    // Points at the member itself, so a later SetBackgroundColor shows through it.
    return &m_backgroundColor;
}

void PaintManager::SetBackgroundColor(const PaintColor& color)
{
    m_backgroundColor = color;
    m_hasBackgroundColor = true;
}

void PaintManager::ClearBackgroundColor()
{
    m_hasBackgroundColor = false;
}

void PaintManager::ScreenToCurrentLayerCoords(float&, float&, int, int) const
{
}
