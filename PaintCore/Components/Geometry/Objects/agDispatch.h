#pragma once

// The generic entries: each looks up the object's class record by its id and
// calls the class's slot of the same name; the only work an entry does itself is
// checking its arguments.  With a null object or an id without a record each
// gives its failure value without calling anything.

#include "agObject.h"

#include <type_traits>

// 0 when sound, else the class's first failing check message; -1 null, -2 id 0,
// -3 an id not registered under its own name, -4 no check slot.
int ag_check(ag_ob* ob);

// 0 equal (two nulls are equal), else the class's first difference plus 500;
// -1 only a null, -2 only b null, -3 a's class has no record, -4 other classes.
int ag_compare(ag_ob* a, ag_ob* b);

ag_ob* ag_copy(ag_ob* ob);   // a deep copy, or null
ag_ob* ag_create(int id);    // a new empty object of the class, or null

// Always 0.  Deletes *ob with everything it owns and nulls *ob; a class that
// cannot take the object apart (a list whose links cannot all be removed) keeps
// it, and *ob with it.
int ag_delete(ag_ob** ob);
template <typename T>
inline int ag_delete(T** ob)
{
    static_assert(std::is_base_of<ag_ob, T>::value, "geometry records derive from ag_ob");
    if (!ob)
        return 0;
    ag_ob* any = *ob;
    ag_delete(&any);
    *ob = static_cast<T*>(any);
    return 0;
}

ag_ob* ag_next(ag_ob* ob);
ag_ob* ag_prev(ag_ob* ob);
ag_ob* ag_owner(ag_ob* ob);
ag_ob* ag_index(ag_ob* ob, int n);  // the n-th member, or null
int ag_count(ag_ob* ob);            // members; 0 on failure
int ag_size(ag_ob* ob);             // bytes held; 0 on failure
int ag_display(ag_ob* ob);          // 0 on failure

// Geometric objects (classes descending from AG_GOB); anything else gives -1, or
// null for ag_box.
ag_mmbox* ag_box(ag_ob* ob);  // the object's box, computed and kept on demand
int ag_boxdel(ag_ob* ob);     // marks the kept box invalid
int ag_box_get(ag_ob* ob, double* min, double* max);
int ag_box_set(ag_ob* ob, const double* min, const double* max);
int ag_dim(ag_ob* ob);

// Rigid and affine changes.  Each needs a positive dimension (2 or more for the
// mirror, 2 or 3 for the rotation), non-null arguments and finite numbers in
// them; otherwise -1 and nothing changes.
// Each point X becomes X + 2((P - X).N)N: the mirror in the hyperplane through P
// with unit normal N.
int ag_mirror(ag_ob* ob, const double* P, const double* N);
// Rotation by `degrees` about the unit axis A through P, through the transform
// slot; an angle of exactly 0 gives 0 at once.  A 2-D object turns in its plane
// about (P[0], P[1]): counter-clockwise for a positive angle, whatever A holds
// (it is read as the z axis); a 3-D one reads P and A as three doubles each.
int ag_rotate(ag_ob* ob, const double* P, const double* A, double degrees);
// Each point X becomes P + s(X - P).
int ag_scale(ag_ob* ob, const double* P, double s);
// Applies the homogeneous matrix M: dim + 1 row pointers, dim + 1 doubles each.
int ag_transform(ag_ob* ob, const double* const* M);
// Adds V to every point.
int ag_translate(ag_ob* ob, const double* V);
