#pragma once

// The registration of the stand-in class (agStandInClasses.cpp): the compact
// surface, whose own code comes later.  The set-up calls it; the part that
// builds the class registers it in place of its stand-in.

struct ag_class_record;

void ag__register_COMPACT_SURFACE_ID(ag_class_record** table);
