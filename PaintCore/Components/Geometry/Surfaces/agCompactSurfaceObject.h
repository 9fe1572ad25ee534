#pragma once

// The compact surface as an object (class AG_COMPACT_SURFACE): a small record
// that owns one compact surface (agCompactSurface.h), so that the generic
// entries copy, delete, stream, box and evaluate it.  Its stream form is a
// flag, then (for 1) the equivalent surface object in full; the compact form
// itself is never written.  An object without a compact surface is empty: it
// streams as the flag 0, has the domain [0, 0] x [0, 0] and fails to evaluate.
// Its points cannot be moved through the object: the mirror, scale,
// transform, translate and box setter slots answer 0 and change nothing; the
// span queries answer 0, check finds no fault and compare answers -5 (not
// supported).  The queries that only a surface answers (the close point, the
// point test and the display) ask a temporary surface made from the compact
// one; an empty object answers 0 to each, and -1 comes when the temporary
// cannot be made.  Evaluation takes orders up to 6.

#include "agObject.h"

namespace qoAG {
class agCompactSurface;
}

struct ag_compact_surface : ag_ob
{
    qoAG::agCompactSurface* compact;  // owned; null for an empty object
    ag_mmbox* box;                    // owned; built on the first box request
};

// Registers the class with the slots of agCompactSurfaceObject.cpp.
void ag__register_COMPACT_SURFACE_ID(ag_class_record** table);
