#pragma once

// Whether a shell is closed, and which way its normals face.

#include "agTopologyRecords.h"

// The free trimming edges of the face: with a 3-D curve, no twin, and not on a
// side the surface collapses.  With test set, 1 at the first one found, else 0;
// otherwise their number.  An open ring gives 0, and so does a null face.
int ag_n_face_null_twin(ag_face* face, int test);
// Sets the shell's outer flag: 0 when it has no faces or a free trimming edge.
// A closed shell keeps a flag that is already set; else the ray test decides.
void ag_sh_set_outer(ag_shell* shell);
