#pragma once

// The painter: the one object through which the engine puts pixels into an
// image.  So far only its process-wide operation count exists, which the image
// store reads to leave pages alone while a paint operation is open.
class PaintOps {
public:
    // Nonzero while any paint operation is open.
    static int InOperation();

    // Raised by BeginOperation and lowered by EndOperation of every painter of a
    // chain; one thread at a time.
    static int OperationCount_;
};
