#pragma once

// One branch of a surface-surface intersection that leaves a pole of the first
// surface (A) where the second surface (B) passes, and the linear list such
// branches form (null at both ends).  The trimming-edge/face intersection makes
// one point per accepted branch, and the point owns its record.

struct ag_xss_sing_pt
{
    double tan[3];      // unit tangent of the branch, pointing into A
    double uvA[2];      // where the branch starts on A (on the collapsed side)
    double uvB[2];      // the point on B
    double duvA[2];     // unit direction of the branch in A's parameters
    double duvB[2];     // unit direction of the branch in B's parameters
    double nrmA[3];     // A's unit normal along this branch (zero when undefined)
    double nrmB[3];     // B's unit normal at the point
    ag_xss_sing_pt* next;
    ag_xss_sing_pt* prev;
    int cross;          // 1 from B's positive to its negative side, -1 the other way, 0 a touch
    int status;         // 1 complete, 0 as built; callers mark 2 for a rejected branch
    int degen;          // 1 when A's cross-side derivative vanished: the record stays incomplete
    int order;          // 1 a simple zero, 2 an even zero or an end of a run of zeros
    int mark1;          // 99: not determined by the branch search
    int side_after;     // 1, -1, or -99 undetermined
    int side_before;    // 1 or -1
    int mark2, mark3;   // 99: not determined by the branch search
    int posuA, posvA;   // -2/2 domain start/end, -1/1 on an interior knot, 0 elsewhere
    int posuB, posvB;   // -2/2 domain start/end, -1/1 start/end of B's current patch, 0 inside
};

using AG_XSS_SING_PT = ag_xss_sing_pt;

// A zeroed record linked between prev and next (either may be null); null when
// the two given records are not neighbours (nothing changes then) or memory is
// refused.
ag_xss_sing_pt* ag_bld_xss_sing_pt(ag_xss_sing_pt* prev, ag_xss_sing_pt* next);
// Unlinks and frees one record and nulls *p: 0, or 1 for a null record.
int ag_db_xss_sing_pt(ag_xss_sing_pt** p);
// Frees the whole list *p belongs to, from its first record, and nulls *p: 0,
// or 1 for a null record.
int ag_db_xss_sing_pt_lst(ag_xss_sing_pt** p);
