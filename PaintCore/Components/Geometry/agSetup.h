#pragma once

// The library's once-only set-up and its clean-up list.
//
// The program calls ag_init once at start-up, before any other call of the
// library, and ag_cleanup once at shutdown; test programs call ag_init in their
// main.  No other owner calls ag_cleanup: in particular the guides' spline-curve
// definition does not call it in its destructor, since that would run every
// registered clean-up under the feet of the library's other users, and a later
// ag_init would not bring them back.

// The first call builds the binomial table (and fills the binomial cache), writes
// the tolerances, registers every class and installs the stdio stream hooks and
// the standard-output print hook; later calls change nothing.  Returns 0.
int ag_init();

// Calls the registered clean-up functions in the order of registration and
// empties the list; the library stays set up.  Returns 0.
int ag_cleanup();

// 1 on the thread that ran the first ag_init (or before it ran), else 0.  The
// library is used from that thread only; debug builds assert it where
// process-wide pools are touched.
int ag_q_setup_thread();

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
