#pragma once

// The row kernels of a layer strip's encoding and decoding: each 4-byte
// pixel's first and third bytes exchanged (R, G, B, A to B, G, R, A) and the
// row differenced horizontally (predictor 2: every byte after the first pixel
// less the same byte of its left neighbour, modulo 256), and the inverse.
// Laid out as every kernel family is: the table, its portable and SSE2 forms,
// and the table callers use.
struct qoTiffStripRowsKernels
{
    // One row of count pixels, in place.
    void (*encodeRow)(unsigned char* row, unsigned count);
    // The inverse: every byte after the first pixel plus the same byte of
    // its left neighbour as summed so far, then the first and third bytes of
    // each pixel exchanged.
    void (*decodeRow)(unsigned char* row, unsigned count);
};

// The table callers use.
const qoTiffStripRowsKernels& qoTiffStripRowsKernelsChosen();
// Each form's table, for tests and benchmarks.
const qoTiffStripRowsKernels& qoTiffStripRowsPortableKernels();
const qoTiffStripRowsKernels& qoTiffStripRowsSSE2Kernels();
