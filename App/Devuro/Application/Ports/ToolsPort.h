#pragma once

#include "TpServiceRegistry.h"

// The shell's calls into the core tools.
class ToolsPort : public TpPort
{
public:
    // Emits TpDevuroToolManager's pre-save signal, so that tools commit
    // pending work before a document is saved.
    virtual void emitPreSaveSignal();
};
