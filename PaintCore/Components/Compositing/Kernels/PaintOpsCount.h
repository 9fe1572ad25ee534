#pragma once

// The process-wide count of open paint operations.  It sits below the painter
// because the image store reads it (a page is not scanned for solidity while
// an operation may still write into it) and the painter stands on the image
// store.  Raised and lowered by the painter's BeginOperation and
// EndOperation; one thread at a time.
struct PaintOpsCount {
    // Nonzero while any paint operation is open.
    static int InOperation() { return sm_count; }

    static int sm_count;
};
