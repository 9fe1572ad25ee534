#pragma once

// The library's ceilings, in one place.  Routines with fixed work tables stop at
// them, and every reader of the binary object stream checks a count it reads
// against them before it allocates anything, so a damaged or hostile stream
// cannot ask for more memory than a real object of the library would need.

// The highest polynomial degree: the span store, the degree raise and the zero
// finders of spans go no further.
constexpr int AG_MAX_DEGREE = 32;

// The most coordinates of one point (weight included) that the library handles.
constexpr int AG_MAX_DIM = 24;

// The most nodes, points or links one object may hold when it is read.
constexpr int AG_MAX_COUNT = 1 << 22;

// The deepest nesting of objects inside objects that a read follows.
constexpr int AG_MAX_NESTING = 32;
