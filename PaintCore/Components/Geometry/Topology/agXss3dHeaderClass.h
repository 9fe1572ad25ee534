#pragma once

// The class of surface-surface results as curves and points in space
// (AG_XSS_3D_HEADER): its registration and the methods the result headers
// share: create, delete with the lists it owns, no links, the count and index
// of its intersection curves, size, and no stream form (read and write give
// -2).  Its check tests the class record only.

struct ag_class_record;

void ag__register_XSS_3D_HEADER_ID(ag_class_record** table);
