#pragma once

// Making the edge ends that meet at one vertex of a shell meet exactly: the
// ends around the vertex are gathered by walking from trimming edge to twin
// and on to the neighbouring edge of the twin's boundary; the vertex becomes
// the mean of their points, weighted towards the ends of small tolerance;
// every edge curve is cut back or reaches out to it, and the tolerances of an
// edge whose pedge end misses its curve's end grow to cover the gap.

struct ag_tedge;

// The vertex at te's start (side -1) or end (side 1).  Returns the number of
// edge ends at the vertex, or -1 (nothing changed) when the ends cannot be
// gathered: twins that do not point at each other or do not hold exactly one
// edge curve between them, a missing neighbour, more than 64 ends or fewer
// than 2, or an end that cannot be evaluated.
int rma_true_up_vertex(ag_tedge* te, int side);
