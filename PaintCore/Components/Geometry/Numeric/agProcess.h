#pragma once

// What the library keeps per process besides its tolerances: the thread that set
// it up, the clean-up list that ag_cleanup runs at shutdown, and the fixed
// options of the topology checks.  The set-up itself (ag_init, agSetup.h)
// registers the classes of every part of the library, so it stands above them
// all; what the parts below it need of the process lives here.
//
// The program calls ag_cleanup once at shutdown, after ag_init at start-up;
// test programs call both in their main.  No other owner calls ag_cleanup: in
// particular the guides' spline-curve definition does not call it in its
// destructor, since that would run every registered clean-up under the feet of
// the library's other users, and a later ag_init would not bring them back.

// Calls the registered clean-up functions in the order of registration and
// empties the list; the library stays set up.  Returns 0.
int ag_cleanup();

// 1 on the thread that ran the first ag_init (or before it ran), else 0.  The
// library is used from that thread only; debug builds assert it where
// process-wide pools are touched.
int ag_q_setup_thread();
// Records the calling thread as the one that set the library up; the set-up
// calls it once.
void AGI_mark_setup_thread();

// Appends a clean-up function: 0, or -1 when the list entry cannot be allocated.
int ag_ws_log(void (*cleanup)());

// The fixed options of the topology checks.
int ag_o_check_srf_kinks_allowed();              // 0: surfaces are tested for kinks
int ag_o_check_edge_kinks_allowed();             // 0: trimmed edges are tested for kinks
int ag_o_check_edge_srf_tolerance_allowed();     // 1: edge ends are tested against their surface
int ag_o_check_empty_face_boundaries_allowed();  // 0: a boundary without edges is an error
int ag_o_check_bad_normals_allowed();            // 0: normals at edge ends must be computable
int ag_o_check_bad_boundary_orientation_allowed();  // 0: boundary orientation is tested
int ag_o_check_pedge_outside_test();             // 1: parameter-space edges stay in the domain
