#pragma once

// Whether two faces are tangent at a point where they meet, comparing their
// oriented normals (each face's flipnorm applied).

struct ag_face;

// uv1 and uv2 the point's (u, v) on each face's surface, n1 and n2 the unit
// surface normals there.  0 not tangent (also for a missing face or normal, or
// a face without a box of positive size); 1 or -1 tangent with the oriented
// normals the same way or opposite ways; 2 or -2 the surfaces overlap there.
int ag_ff_tan(ag_face* face1, const double* uv1, const double* n1, ag_face* face2, const double* uv2,
              const double* n2);
