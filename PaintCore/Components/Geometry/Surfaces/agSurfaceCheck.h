#pragma once

// The surface class's check and compare.  Both walk the net only as far as the
// counts of the record reach, so a corrupt net gives a fault number, never a
// hang or a walk through a missing node.

struct ag_messages;
struct ag_surface;

// 0 for a sound surface, else the number of the first fault found (the check
// messages of AGI_srf_messages), in this order: the class record; a power form
// (54, to be converted first); the record's values; node among the net's nodes;
// the nodes left of and below node0; the bottom row with the u knots; the left
// column with the v knots; the rows above; the top row; the control points; and
// the shape: coincident points on an edge that is not collapsed (50), coincident
// interior points, the type codes, tangent continuity (55).  While kinks are
// allowed (ag_o_check_srf_kinks_allowed, or the library's kink flag
// ag__allow_kinks) 50 and 55 are not tested.
int ag_check_srf(ag_surface* srf);
// The same tests, the message of each fault printed once at the indent (50 and
// 55 tested whatever the kink option says), going on where the net allows: 100
// when a fault was printed, else 0.
int ag_check_print_srf(ag_surface* srf, int indent);

// 0 when equal, else the first difference (the compare messages): a net on one
// side only, the record's values, then the nets row by row (points, u and v
// knots, row lengths and counts).  Both boxes are computed and kept.
int ag_compare_srf(ag_surface* a, ag_surface* b);

// The class's check and compare messages.
extern const ag_messages AGI_srf_messages;
