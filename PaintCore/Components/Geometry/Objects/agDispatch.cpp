/*
 * Routes generic calls on geometry objects to the functions in their class records. Plain entries
 * look the record up by id, while box and dimension entries also require a descendant of
 * AG_GOB_ID. The geometric changes go through dimensionFor first, because the dimension decides
 * how many numbers of each argument are tested and read. Rotation has no slot of its own: it
 * builds a matrix and hands it to the class's transform slot.
 */
#include "agDispatch.h"

#include "agMatrix.h"

#include <cmath>

namespace {

const ag_class_record* recordOf(const ag_ob* ob)
{
    return ob ? ag_get_class_record(unsigned(ob->id)) : nullptr;
}

// The record of a geometric object, else null.
const ag_class_record* geometricRecord(const ag_ob* ob)
{
    return ob && ag_child(unsigned(ob->id), AG_GOB_ID) ? recordOf(ob) : nullptr;
}

// Rejects NaN as well as both infinities.
bool finite(const double* v, int n)
{
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(v[i]))
            return false;
    return true;
}

// The dimension of a geometric object whose class fills `slot`; 0 otherwise.
template <typename Slot>
int dimensionFor(ag_ob* ob, Slot ag_class_record::*slot, const ag_class_record** record)
{
    *record = geometricRecord(ob);
    // A positive result proves that the wanted slot is filled, so callers may call through the
    // record without testing it again. On 0 they must not use it, since it can be null.
    if (!*record || !((*record)->*slot) || !(*record)->dim)
        return 0;
    return (*record)->dim(ob);
}

} // namespace

int ag_check(ag_ob* ob)
{
    if (!ob)
        return -1;
    if (ob->id == 0)
        return -2;
    // Goes from id to name and back; an id that does not return to itself stops here, before any
    // slot is called.
    if (ag_id(ag_name(unsigned(ob->id))) != ob->id)
        return -3;
    const ag_class_record* record = recordOf(ob);
    if (!record || !record->check)
        return -4;
    return record->check(ob);
}

int ag_compare(ag_ob* a, ag_ob* b)
{
    // Tested first, so that the two codes below mean that exactly one argument is null.
    if (!a && !b)
        return 0;
    if (!a)
        return -1;
    if (!b)
        return -2;
    const ag_class_record* record = recordOf(a);
    if (!record || !record->compare)
        return -3;
    if (a->id != b->id)
        return -4;
    const int result = record->compare(a, b);
    // Only positive class results are shifted, 2 becoming 502; zero and negative ones pass
    // unchanged.
    return result > 0 ? result + 500 : result;
}

ag_ob* ag_copy(ag_ob* ob)
{
    const ag_class_record* record = recordOf(ob);
    return record && record->copy ? record->copy(ob) : nullptr;
}

ag_ob* ag_create(int id)
{
    // The sign is tested before the cast, which would turn a negative id into a large positive
    // one.
    const ag_class_record* record = id > 0 ? ag_get_class_record(unsigned(id)) : nullptr;
    return record && record->create ? record->create(id) : nullptr;
}

// Nulling *ob is left to the class's del slot. Without a record or that slot the object and the
// pointer stay as they were, and the answer is still 0.
int ag_delete(ag_ob** ob)
{
    if (!ob || !*ob)
        return 0;
    const ag_class_record* record = recordOf(*ob);
    if (record && record->del)
        record->del(ob);
    return 0;
}

ag_ob* ag_next(ag_ob* ob)
{
    const ag_class_record* record = recordOf(ob);
    return record && record->next ? record->next(ob) : nullptr;
}

ag_ob* ag_prev(ag_ob* ob)
{
    const ag_class_record* record = recordOf(ob);
    return record && record->prev ? record->prev(ob) : nullptr;
}

ag_ob* ag_owner(ag_ob* ob)
{
    const ag_class_record* record = recordOf(ob);
    return record && record->owner ? record->owner(ob) : nullptr;
}

ag_ob* ag_index(ag_ob* ob, int n)
{
    const ag_class_record* record = recordOf(ob);
    return record && record->index ? record->index(ob, n) : nullptr;
}

// A 0 can mean an empty object as well as a missing record or slot.
int ag_count(ag_ob* ob)
{
    const ag_class_record* record = recordOf(ob);
    return record && record->count ? record->count(ob) : 0;
}

int ag_size(ag_ob* ob)
{
    const ag_class_record* record = recordOf(ob);
    return record && record->size_of ? record->size_of(ob) : 0;
}

int ag_display(ag_ob* ob)
{
    const ag_class_record* record = recordOf(ob);
    return record && record->display ? record->display(ob) : 0;
}

ag_mmbox* ag_box(ag_ob* ob)
{
    const ag_class_record* record = geometricRecord(ob);
    return record && record->box ? record->box(ob, 2) : nullptr;
}

int ag_boxdel(ag_ob* ob)
{
    const ag_class_record* record = geometricRecord(ob);
    return record && record->boxdel ? record->boxdel(ob, 2) : -1;
}

int ag_box_get(ag_ob* ob, double* min, double* max)
{
    const ag_class_record* record = geometricRecord(ob);
    return record && record->box_get ? record->box_get(ob, min, max) : -1;
}

int ag_box_set(ag_ob* ob, const double* min, const double* max)
{
    const ag_class_record* record = geometricRecord(ob);
    return record && record->box_set ? record->box_set(ob, min, max) : -1;
}

// Failure is -1 here, whereas dimensionFor reports it as 0.
int ag_dim(ag_ob* ob)
{
    const ag_class_record* record = geometricRecord(ob);
    return record && record->dim ? record->dim(ob) : -1;
}

int ag_mirror(ag_ob* ob, const double* P, const double* N)
{
    const ag_class_record* record;
    const int dim = dimensionFor(ob, &ag_class_record::mirror, &record);
    // The dimension test has to come first: it bounds how many doubles finite reads from P and N.
    if (dim <= 1 || !P || !N || !finite(P, dim) || !finite(N, dim))
        return -1;
    return record->mirror(ob, P, N);
}

int ag_scale(ag_ob* ob, const double* P, double s)
{
    const ag_class_record* record;
    const int dim = dimensionFor(ob, &ag_class_record::scale, &record);
    if (dim <= 0 || !P || !std::isfinite(s) || !finite(P, dim))
        return -1;
    return record->scale(ob, P, s);
}

int ag_translate(ag_ob* ob, const double* V)
{
    const ag_class_record* record;
    const int dim = dimensionFor(ob, &ag_class_record::translate, &record);
    if (dim <= 0 || !V || !finite(V, dim))
        return -1;
    return record->translate(ob, V);
}

int ag_transform(ag_ob* ob, const double* const* M)
{
    const ag_class_record* record;
    const int dim = dimensionFor(ob, &ag_class_record::transform, &record);
    if (dim <= 0 || !M)
        return -1;
    // A 3-D object needs four rows of four numbers. Each row pointer is tested before its row is
    // read.
    for (int i = 0; i <= dim; ++i)
        if (!M[i] || !finite(M[i], dim + 1))
            return -1;
    return record->transform(ob, M);
}

int ag_rotate(ag_ob* ob, const double* P, const double* A, double degrees)
{
    // Answers before the object is looked at, so a zero angle gives 0 even for a null object.
    if (degrees == 0.0)
        return 0;
    const ag_class_record* record;
    const int dim = dimensionFor(ob, &ag_class_record::transform, &record);
    if ((dim != 2 && dim != 3) || !P || !A || !std::isfinite(degrees) || !finite(P, dim) || !finite(A, dim))
        return -1;

    // The work matrix is module-wide, as the rotation of no object needs more
    // than 4 x 4; a 2-D object takes rows and columns 0, 1 and 3 of it, so that
    // the translation of a centre away from the origin stays in its last column.
    static double sm_work[4][4];
    static double sm_plane[3][3];
    double* const rows[4] = {sm_work[0], sm_work[1], sm_work[2], sm_work[3]};
    // Degrees to radians, the factor being pi / 180: 180 degrees become about 3.14159.
    const double angle = degrees * 0.017453292519943295;
    if (dim == 3) {
        ag_H_rot_pt(P, A, rows, angle);
        return record->transform(ob, rows);
    }
    // P holds only two coordinates for a 2-D object, so the centre is completed with z = 0 before
    // the spatial rotation is built.
    const double centre[3] = {P[0], P[1], 0.0};
    const double zAxis[3] = {0.0, 0.0, 1.0};
    ag_H_rot_pt(centre, zAxis, rows, angle);
    // Leaves out the z row and column. A quarter turn about (1, 0) sends (x, y) to (1 - y, x - 1),
    // and its offsets 1 and -1 land in sm_plane[0][2] and sm_plane[1][2].
    const int keep[3] = {0, 1, 3};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            sm_plane[i][j] = sm_work[keep[i]][keep[j]];
    const double* const plane[3] = {sm_plane[0], sm_plane[1], sm_plane[2]};
    return record->transform(ob, plane);
}
