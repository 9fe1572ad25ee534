#pragma once

#include "PaintColor.h"
#include "PntCallBackTable.h"

// The engine facade through which the application does every canvas
// operation; the one instance is PaintCore.  It also holds the engine's copy of
// the host-callback table, through which the whole engine reaches the host.
class PaintManager
{
public:
    // Constant-initialised, so PaintCore is usable from any static initialiser.
    constexpr PaintManager() = default;
    PaintManager(const PaintManager&) = delete;
    PaintManager& operator=(const PaintManager&) = delete;

    // All slots null until PntCallBackInitialize has run.
    const PntCallBackTable& HostCallBacks() const { return m_hostCallBacks; }

    // The background colour of a layer stack (-2: the current one), or null when
    // it has none.  Only the current stack exists so far.
    const PaintColor* GetBackgroundColor(int stack) const;
    void SetBackgroundColor(const PaintColor& color);
    void ClearBackgroundColor();

    // Converts a screen position in place into the pixels of a layer (-2: the
    // current one) of a stack (-2: the current one); nothing for a stack that
    // does not exist, which so far is every stack.
    void ScreenToCurrentLayerCoords(float& x, float& y, int layer, int stack) const;

    // Whether the current brush paints with 16-bit precision, its low-order
    // bytes kept in a second image.  False while no brush is current.
    bool Use16BitBrush() const { return false; }

private:
    friend void PntCallBackInitialize(const PntCallBackTable& hostTable);

    PntCallBackTable m_hostCallBacks;
    PaintColor m_backgroundColor;
    bool m_hasBackgroundColor = false;
};

extern PaintManager PaintCore;
