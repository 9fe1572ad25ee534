#pragma once

#include <cstdint>

// Process-wide switches of the paged smart image, read by the image and by its
// pages, page table, page cache and swap file.  They are kept apart from the
// image class so that the paging machinery needs only this header; the smart
// image class takes them as a base, so they read as ilSmartImage::GoingDown etc.
struct ilSmartImageFlags
{
    // The image store's assertion latch: set to 1 by the first failed internal
    // consistency check (checks are not evaluated after that) and at process
    // exit.  Never stops the program.
    static std::int32_t GoingDown;
    // Non-zero while images may be used from more than one thread: bound
    // changes and tile operations then take the page table's locks.
    static std::int32_t VQ_Multi_Threaded;
    // 1: a smart image is recognised by its class id 100; 0: by its class name.
    static std::int32_t UseNewImageID;
};

void startMultiThreading(bool on);
bool startedMultiThreading();
