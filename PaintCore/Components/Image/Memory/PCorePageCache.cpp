/*
 * Implements a page cache that holds nothing: requests to move or give up memory release none and
 * the counts are zero, so a caller such as PCorePageAllocator goes on to its next source.
 */
#include "PCorePageCache.h"

PCorePageCache::~PCorePageCache() = default;

PCoreNoPageCache* PCoreNoPageCache::theOne()
{
    static PCoreNoPageCache sm_theOne;
    return &sm_theOne;
}

bool PCoreNoPageCache::CanPageOut(void*, void*, int count, int& which)
{
    which = 0;
    return count < 1;
}

int64_t PCoreNoPageCache::PageOut(void*, void*, int, int)
{
    return 0;
}

void* PCoreNoPageCache::PageOutForBigPage()
{
    return nullptr;
}

void* PCoreNoPageCache::PageOutForSmallPage()
{
    return nullptr;
}

int PCoreNoPageCache::GetInMemPageCount()
{
    return 0;
}

int PCoreNoPageCache::GetSwapListCount()
{
    return 0;
}

int PCoreNoPageCache::GetPageDataCount()
{
    return 0;
}
