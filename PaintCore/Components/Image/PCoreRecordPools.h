#pragma once

#include "PCoreChunkBlockAllocator.h"

// The process-wide record pools, built before the program's main code runs.
// Swap-file objects come from here; the page-data pool joins it together with
// the page-data record.
extern PCoreChunkBlockAllocator SwapFileObjectAllocator;
