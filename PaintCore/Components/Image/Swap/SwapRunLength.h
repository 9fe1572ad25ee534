#pragma once

#include "SwapPageRuns.h"

// The run-length packets of swap-file records.  A stream is a sequence of
// packets, each led by a control byte c:
//   1 ... 128   one value byte follows, standing for c copies of it;
//   129 ... 255 c - 128 literal bytes follow.
// The control byte 0 is never written.  The format is private to the process.

// Longest stream EncodeRunLength writes for n input bytes before it gives up:
// the output buffer must hold this many bytes.
constexpr int RunLengthBufferSize(int n) { return n + 256; }

// Encodes n bytes into out.  Gives up, returning n, as soon as compression
// does not pay: when the output comes within 128 bytes of n, or passes n / 2
// before half of the input is consumed.  Otherwise returns the stream length
// (then always below n - 128).
int EncodeRunLength(const unsigned char* in, int n, unsigned char* out,
                    const SwapPageRunsKernels& kernels = swapPageRunsKernels());

// Decodes a stream of inLength bytes into out, never writing more than
// capacity bytes.  Returns the decoded length, or -1 for a stream that is
// malformed (a control byte 0, a packet cut off, or more than capacity bytes).
int DecodeRunLength(const unsigned char* in, int inLength, unsigned char* out, int capacity);
