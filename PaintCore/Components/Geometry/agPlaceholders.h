#pragma once

// Entries that the object system and the record builders call and whose own code
// comes with later parts of the library.  Their declarations are final; their
// definitions in agPlaceholders.cpp are placeholders that answer as for the plain
// case, until the part that builds each one moves it into its own file.

struct ag_ob;
struct ag_curve;
struct ag_surface;
struct ag_tedge;
struct ag_xss_sing_pt;

// Draws a surface by its iso-parameter curves: 0, or -1 when any failed.
// Placeholder: a surface without spans draws nothing and gives 0.
int ag_display_pob2(ag_ob* ob);

// Simple knots in u (v) for a surface whose knots are unset.
// Placeholders: leave the knots unset.
void ag_set_srf_sim_knu(ag_surface* srf);
void ag_set_srf_sim_knv(ag_surface* srf);

// A new curve along side 0 to 3 of the surface's parameter rectangle: in the
// parameter plane (2-D) or on the surface (3-D).  Placeholders: no curve (null).
ag_curve* ag_crv_srf_uv_e(ag_surface* srf, int side);
ag_curve* ag_crv_srf_e(ag_surface* srf, int side);

// Reverses the parametrisation of the curve: its domain [a, b] becomes [-b, -a].
// Placeholder: a null curve, nothing to reverse.
void ag_crv_rev_par(ag_curve* crv);

// Prepares the trimming edges from first to last (along next) for tessellation;
// sets *status on failure.  Placeholder: nothing to prepare, 0.
int ag_tes_pre_bnd(ag_tedge* first, ag_tedge* last, ag_surface* srf, int* status);

// Unlinks and frees one singular point and nulls *p: 0, or 1 for a null record.
// Placeholder: nothing builds singular points yet, so only null records arrive.
int ag_db_xss_sing_pt(ag_xss_sing_pt** p);

// Release the precise definitions of a spline (sub-structure kind 23) and of a
// surface (kind 38), and a surface-of-revolution property record (kind 37, of
// `size` bytes), and null *data.  Placeholders: nothing attaches these kinds yet;
// the record alone is released.
void ag_bs_db_prc(void** data);
void ag_srf_db_prc(void** data);
void ag_db_srf_rev_pro(void** data, int size);
