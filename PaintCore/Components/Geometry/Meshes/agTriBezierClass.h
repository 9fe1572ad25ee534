#pragma once

// The triangular patch class (AG_TRIBEZIER, registered by
// ag__register_TRIANGLE_ID): a two-parameter object over the parameter
// triangle, evaluated, cut and bounded through agTriBezier.h.  It cannot be
// moved: its changes of shape give -1 and leave it as it was.

struct ag_class_record;

void ag__register_TRIANGLE_ID(ag_class_record** table);
