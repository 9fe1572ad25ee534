#pragma once

#include "PntCallBackTable.h"

// The program's host table: every slot but 46 and 56 to 58 filled with the
// host functions (TpHostFunctions.h, the engine timers, the engine's own
// memory, debug and swap-file functions, and the geometry library's curve
// functions).  The vector-shape slots 56 and 57 and the warp features of 58
// stay empty; the engine then draws those shapes as nothing.
PntCallBackTable& PntHostCallBackTable();

// Fills the program's table and hands a copy of it to the engine; called once
// at start-up, before the engine initialises.  A later change to the table
// reaches the engine only through another call.
void PntCallBackInitialize();
