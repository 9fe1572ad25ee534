/*
 * Defines PaintCore and the parts of the paint manager that work without the layer model: start-up
 * settings, canvas limits and the test for recording undo. Questions about stacks, brushes and
 * layer coordinates go on to m_state; while that is null they get an empty answer or leave the
 * caller's values alone, and asking does not create it. Undo depends on a process-wide switch and
 * on a suspension flag, which callers put back with the value they were given.
 */
#include "PaintManager.h"

#include <cstdlib>
#include <cstring>

PaintManager PaintCore;

namespace {

// The undo-disable switch, read from the environment once per run.
bool undoEnvironmentRead = false;
bool undoDisabled = false;

} // namespace

void PaintManager::InitPaintManager()
{
    // A second call would otherwise overwrite display filters chosen since the first.
    if (m_initialised)
        return;
    m_displayMagnifyFilter = 1;
    m_displayMinifyFilter = 1;
    m_processedImageStale = true;
    m_initialised = true;
}

void PaintManager::SetCanvasLimits(int maxSide, int maxPixels)
{
    m_maxCanvasSide = maxSide;
    m_maxCanvasPixels = maxPixels;
}

bool PaintManager::isValidSize(int width, int height) const
{
    return isValidExtent(width, height);
}

bool PaintManager::isValidExtent(long long width, long long height) const
{
    // The side tests come first, so the product is formed only from bounded sides and fits 64
    // bits. With the default limits 30000 x 1365 (40,950,000 pixels) passes and 30000 x 1366
    // (40,980,000) fails.
    return width > 0 && height > 0 && width <= m_maxCanvasSide && height <= m_maxCanvasSide &&
           width * height <= m_maxCanvasPixels;
}

bool PaintManager::SuspendUndo(bool suspend)
{
    const bool previous = m_undoSuspended;
    m_undoSuspended = suspend;
    return previous;
}

bool PaintManager::UndoEnable() const
{
    if (!undoEnvironmentRead) {
        const char* value = std::getenv("ZUZ_UNDO_DISABLE");
        // Only the exact text "1" disables undo; "true" or "01" leaves it on.
        undoDisabled = value && std::strcmp(value, "1") == 0;
        undoEnvironmentRead = true;
    }
    return !undoDisabled && !m_undoSuspended;
}

void PaintManager::OverrideDisplayFilter(bool overridden)
{
    if (m_displayFilterOverridden != overridden)
        m_displayFilterOverridden = overridden;
}

PaintColor PaintManager::GetWarpDefaultDisplayColor() const
{
    return PaintColor(0, 0, 1, 1);
}

const PaintColor* PaintManager::GetBackgroundColor(int stack) const
{
    return m_state ? m_state->BackgroundColor(stack) : nullptr;
}

bool PaintManager::Use16BitBrush() const
{
    return m_state && m_state->Use16BitBrush();
}

void PaintManager::ScreenToCurrentLayerCoords(float& x, float& y, int layer, int stack) const
{
    if (m_state)
        m_state->ScreenToCurrentLayerCoords(x, y, layer, stack);
}

void PaintManager::GetLayerStackBoundsInLayer(void* handle, int& x, int& y, int& width, int& height) const
{
    // Cleared first, so that a caller gets an empty box when there is no state to ask.
    x = y = width = height = 0;
    if (m_state)
        m_state->LayerStackBoundsInLayer(handle, x, y, width, height);
}

GenericFunction* PaintManager::GetBrushFalloff() const
{
    return m_state ? m_state->BrushFalloff() : nullptr;
}
