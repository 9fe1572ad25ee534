#pragma once

// The class of surface-surface results as curves and points in space
// (AG_XSS_3D_HEADER): its registration and its methods: create, check and
// compare of the fields that are set, copy with copies of the lists it owns,
// delete with them, print, display of its curves and points, no links, the
// count and index of its intersection curves, size, and no stream form (read
// and write give -2).

struct ag_class_record;

void ag__register_XSS_3D_HEADER_ID(ag_class_record** table);
