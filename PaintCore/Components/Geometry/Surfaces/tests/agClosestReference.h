#pragma once

// The point of a surface nearest a 3-D point, found the slow and simple way
// for tests of the library's searches: a dense grid of samples on every span,
// then a shrinking pattern search (clamped to the domain) from the best few
// samples, all on the textbook evaluation of agSurfaceReference.h.

#include "agSurfaceReference.h"

// The distance, with the parameters in uv; `samples` per span and direction.
double agReferenceClosest(const agSurfaceData& s, const double* P, double* uv, int samples = 8);
// The distance from P to the surface point at (u, v), by the textbook.
double agReferenceDistance(const agSurfaceData& s, const double* P, double u, double v);
// The domain [u0, u1] x [v0, v1] of the data.
void agReferenceDomain(const agSurfaceData& s, double* domain);
