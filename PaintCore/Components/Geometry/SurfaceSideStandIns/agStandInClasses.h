#pragma once

// The registrations of the stand-in classes (agStandInClasses.cpp): the surface,
// topology, mesh, intersection-result and compact classes whose own code comes
// later.  The set-up calls each; the part that builds a class registers it in
// place of its stand-in.

struct ag_class_record;

void ag__register_SP_ARRAY_ID(ag_class_record** table);
void ag__register_SURFACE_ID(ag_class_record** table);
void ag__register_COMPACT_SURFACE_ID(ag_class_record** table);
void ag__register_COMPACT_SPLINE_ID(ag_class_record** table);
void ag__register_SRFS_LIST_ID(ag_class_record** table);
