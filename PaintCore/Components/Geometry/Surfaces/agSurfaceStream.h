#pragma once

// The surface class's print form and its payload in the binary object stream
// (agStream.h; I an int, D a double): I dim, formu, formv, stype, mu, mv, nu,
// nv, ratu, ratv, poleu, polev; the u knots as runs (I multiplicity, D value)
// over the nu + 2mu - 1 columns from the left, the v knots likewise over the
// rows from the bottom; the control points row by row from node0's, nu + mu
// to a row, each dim doubles and the weight when rational; the box.

struct ag_surface;

// Level 1: the record's values; 2: and the box and the knot runs; 3: and the
// control points, top row first.  0, or -1 when the net cannot be walked.
int ag_print_srf(ag_surface* srf, int level);

// Fills a new, empty surface from the stream: 0, or -1 with the surface left
// empty.  Refused before anything is allocated for them: values out of range
// (dim, forms, a type outside 0..255, degrees, spans and the net's node count
// beyond the library's ceilings, rational flags, pole flags); knot runs longer
// than the degree, not filling their line exactly, not finite or not growing
// by more than AG_tol_knot from run to run.  The control rows are built as
// their points arrive (a point that is not finite refuses the surface), the
// knot-only rows and columns last, so that a stream cut short costs little.
int ag_read_srf(void* stream, ag_surface* srf);
// 0, or -1 for a surface the reader would refuse or a short write.
int ag_write_srf(ag_surface* srf, void* stream);
