#include "SwapFileObject.h"

PCoreChunkBlockAllocator SwapFileObjectAllocator(sizeof(SwapFileObject), 64);
