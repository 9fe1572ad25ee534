#pragma once

// Data cached on an object (a spline's length table or precise definition, a
// surface's analytic properties and the like) in a list whose head is a field of
// the owner, null when empty.  The list owns every data block it holds and
// releases it by its kind.
struct ag_spline;
struct ag_surface;

struct ag_sub_str
{
    ag_sub_str* next;
    int kind;
    int size;    // bytes of the data, as its creator allocated it
    void* data;  // owned; null once released
};

// Kinds in use; any other kind is released by its size through the memory hooks.
enum
{
    AG_SUB_LENGTH = 21,              // a spline's length table (ag_db_lbs)
    AG_SUB_SPLINE_PRECISE = 23,      // a spline's precise definition
    AG_SUB_SPAN_INDEX = 24,          // a long spline's span starts, for the evaluation's search
    AG_SUB_SPAN_FORMS = 25,          // a spline's spans in Bezier form, for its evaluation
    AG_SUB_SURFACE_PLANE = 32,       // a surface's analytic properties, by type
    AG_SUB_SURFACE_CYLINDER = 33,    // (agSurfaceProperties.h)
    AG_SUB_SURFACE_CONE = 34,
    AG_SUB_SURFACE_SPHERE = 35,
    AG_SUB_SURFACE_TORUS = 36,
    AG_SUB_SURFACE_REVOLUTION = 37,
    AG_SUB_SURFACE_PRECISE = 38,     // a surface's procedural definition
};

// The records of some kinds belong to parts above this one, which release them:
// the set-up installs each kind's release here.  Until then, and for a kind
// without one, the data goes by its size.  The release frees the data of
// `size` bytes and nulls *data.
using agSubStrRelease = void (*)(void** data, int size);
void ag_sub_str_set_release(int kind, agSubStrRelease release);

// Attaches data at the front of the list: 1 when attached, 0 when not.  Mode 1
// attaches only when no entry of the kind exists (the data then stays the
// caller's); mode 2 (and modes below 1) first releases the data of the newest
// entry of the kind; modes above 2 attach without looking.  0 also when the
// entry cannot be allocated.
int ag_sub_str_add(ag_sub_str** head, void* data, int kind, int size, int mode);
// The data of the newest entry of the kind, or null; the list keeps it.
void* ag_sub_str_get(ag_sub_str** head, int kind);
// Unlinks the newest entry of the kind and hands its data to the caller; null
// when there is none.
void* ag_sub_str_rem(ag_sub_str** head, int kind);
// Releases every entry with its data and nulls *head.
void ag_sub_str_clr(ag_sub_str** head);

// 1 when the surface carries a procedural definition (an entry of kind
// AG_SUB_SURFACE_PRECISE), else 0.
int ag_q_srf_prc(ag_surface* srf);

// The iso-curve of a procedural surface at a fixed u (fixedV 0) or v, for the
// code below the surfaces: ag_srf_prc_bs (agSurfaceProcedural.h) once the
// set-up has installed it; null before that.
using agSrfPrcIsoHook = ag_spline* (*)(ag_surface* srf, ag_spline* bs, int fixedV, double parameter);
void ag_set_srf_prc_iso(agSrfPrcIsoHook hook);
ag_spline* AGI_srf_prc_iso(ag_surface* srf, ag_spline* bs, int fixedV, double parameter);
