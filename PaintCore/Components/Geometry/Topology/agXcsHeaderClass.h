#pragma once

// The class of curve-surface results (AG_XCS_HEADER): its registration and the
// methods the result headers share: create, delete with its list of points, no
// links, the count of its points, size, and no stream form (read and write give
// -2).  Its check tests the class record only.

struct ag_class_record;

void ag__register_XCS_HEADER_ID(ag_class_record** table);
