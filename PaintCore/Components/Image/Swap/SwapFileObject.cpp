#include "SwapFileObject.h"

// Never destroyed: a swap file may give its records back while the process ends.
PCoreChunkBlockAllocator& SwapFileObjectAllocator = *new PCoreChunkBlockAllocator(sizeof(SwapFileObject), 64);
