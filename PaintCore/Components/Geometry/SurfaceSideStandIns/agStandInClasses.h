#pragma once

// The registrations of the stand-in classes (agStandInClasses.cpp): the
// topology, mesh and intersection-result classes whose own code comes
// later.  The set-up calls each; the part that builds a class registers it in
// place of its stand-in.

struct ag_class_record;

void ag__register_XCC_HEADER_ID(ag_class_record** table);
void ag__register_MESH_ID(ag_class_record** table);
void ag__register_MESHVERTEX_ID(ag_class_record** table);
void ag__register_MESHEDGE_ID(ag_class_record** table);
void ag__register_MESHFACE_ID(ag_class_record** table);
void ag__register_TRIANGLE_ID(ag_class_record** table);
void ag__register_XCS_HEADER_ID(ag_class_record** table);
void ag__register_XSS_3D_HEADER_ID(ag_class_record** table);
void ag__register_XSS_HEADER_ID(ag_class_record** table);
void ag__register_TEDGE_ID(ag_class_record** table);
void ag__register_BOUNDARY_ID(ag_class_record** table);
void ag__register_FACE_ID(ag_class_record** table);
void ag__register_SHELL_ID(ag_class_record** table);
void ag__register_PART_ID(ag_class_record** table);
void ag__register_ASSEMBLY_ID(ag_class_record** table);
void ag__register_XFF_HEADER_ID(ag_class_record** table);
void ag__register_PLATE_ID(ag_class_record** table);
void ag__register_TSS_MESH_ID(ag_class_record** table);
