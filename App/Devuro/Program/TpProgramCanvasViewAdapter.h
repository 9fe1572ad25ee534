#pragma once

#include "TpCanvasViewAdapter.h"

// The canvas view port as the program has it: the view's adapter, with the
// tablet manager started and shut down with the shell.  The manager watches
// the application's events itself, so the shell hands it none.
class TpProgramCanvasViewAdapter : public TpCanvasViewAdapter
{
public:
    void tabletStartup() override;
    void tabletShutdown() override;
};
