#pragma once

// Heap blocks made with operator new by the whole program so far; the
// replaced operators live apart in AllocationCount.cpp.
long allocationCount();
