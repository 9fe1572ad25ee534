#pragma once

// The ordered list of a curve-curve intersection: the AG_CCXD records under a
// curve-curve header (or a temporary header of its layout on the stack),
// circular, sorted by s and, where the s agree within AG_tol_knot, by t, with
// no two records agreeing in both.  An overlap is the stretch between a record
// with `to` 0 and the next one with `from` 0.

struct ag_ccxd;
struct ag_xcc_header;

// Puts the record *rec (a ring of one) at its sorted place in the header's
// list, searching from *cursor (null: the list is empty) and leaving the cursor
// at the last record the search reached.  Records whose s tie with the new one
// are snapped onto its s on the way, so s never decreases along the list.  A
// record equal to one listed is merged into it (its side codes and foot flags
// complete the listed record's, whose points and distance stay) and freed,
// *rec nulled.
void ag_ccxd_ins_eps(ag_xcc_header* header, ag_ccxd** cursor, ag_ccxd** rec);

// Moves every record of the circular list *list into the header's list in
// list order, as ag_ccxd_ins_eps does; *list ends null.
void ag_Hcc_merge(ag_xcc_header* header, ag_ccxd** list);

// Sets the knot, tangent and foot flags of every record from the current
// splines of the header's curves (the records' parameters refer to them; a
// curve not yet searched gives its first).  A record where a curve's tangent
// vanishes to second order keeps its flags and *err becomes 1, as do missing
// curves or curves of other dimensions; else 0.
void ag_ccxd_prop(ag_xcc_header* header, int* err);
