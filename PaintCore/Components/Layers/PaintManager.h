#pragma once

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

private:
    friend void PntCallBackInitialize(const PntCallBackTable& hostTable);

    PntCallBackTable m_hostCallBacks;
};

extern PaintManager PaintCore;
