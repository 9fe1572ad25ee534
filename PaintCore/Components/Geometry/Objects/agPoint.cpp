#include "agPoint.h"

#include "agBox.h"
#include "agDispatch.h"
#include "agLimits.h"
#include "agMatrix.h"
#include "agMemory.h"
#include "agMessage.h"
#include "agPrint.h"
#include "agScratch.h"
#include "agStream.h"
#include "agVector.h"
#include "agVectorQuery.h"

#include <algorithm>
#include <new>

static_assert(sizeof(ag_point) == 24, "the point record of the class table");

namespace {

const char* const kCheck[] = {
    "0: 5 (number of valid AG_POINT ag_check() messages)",
    "1: The AG_POINT object class record is corrupt.",
    "2: ->dim < 0",
    "3: ->dim > 0 but ->array is NULL",
    "4: ->dim equals 0, but ->array is not NULL",
    "5: ->box is incorrectly set",
};
const char* const kCompare[] = {
    "0: 5 (number of valid AG_POINT ag_compare() messages)",
    "1: Different dimensions.",
    "2: First point has a NULL ->array pointer.",
    "3: Second point has a NULL ->array pointer.",
    "4: Points have different values.",
    "5: Bounding boxes have different values",
};
const ag_messages kMessages = {kCheck, kCompare};

ag_point* asPoint(ag_ob* ob)
{
    return static_cast<ag_point*>(ob);
}

bool hasCoordinates(const ag_point* point)
{
    return point->dim > 0 && point->array;
}

template <typename Report>
void runChecks(ag_point* point, Report report)
{
    const int failures[] = {
        ag_check_class_rec(point->id, AG_GOB_ID, "AG_POINT", int(sizeof(ag_point))) != 0 ? 1 : 0,
        point->dim < 0 ? 2 : 0,
        point->dim > 0 && !point->array ? 3 : 0,
        point->dim == 0 && point->array ? 4 : 0,
        ag_box_check(point->box, point->dim) != 0 ? 5 : 0,
    };
    for (int code : failures)
        if (code && report(code))
            return;
}

int check(ag_ob* ob)
{
    return AGI_first_failure([&](auto report) { runChecks(asPoint(ob), report); });
}

int checkPrint(ag_ob* ob, int indent)
{
    return AGI_print_failures(ob, indent, [&](auto report) { runChecks(asPoint(ob), report); });
}

int compare(ag_ob* a, ag_ob* b)
{
    const ag_point* pa = asPoint(a);
    const ag_point* pb = asPoint(b);
    if (pa->dim != pb->dim)
        return 1;
    if (pa->dim < 1)
        return 0;
    if (!pa->array)
        return 2;
    if (!pb->array)
        return 3;
    return ag_q_V_equal(pa->array, pb->array, pa->dim) ? 0 : 4;
}

ag_ob* create(int)
{
    void* memory = ag_al_mem(sizeof(ag_point));
    if (!memory)
        return nullptr;
    ag_point* point = new (memory) ag_point();
    point->id = AG_POINT_ID;
    return point;
}

// The box record whose corners are the coordinates themselves.
ag_mmbox* coordinateBox(ag_point* point)
{
    void* memory = ag_al_mem(sizeof(ag_mmbox));
    return memory ? new (memory) ag_mmbox{point->array, point->array} : nullptr;
}

void releaseBox(ag_point* point)
{
    void* memory = point->box;
    ag_dal_mem(&memory, sizeof(ag_mmbox));
    point->box = nullptr;
}

int deletePoint(ag_ob** ob)
{
    ag_point* point = asPoint(*ob);
    releaseBox(point);
    ag_dal_dbl(&point->array, point->dim);
    void* memory = point;
    ag_dal_mem(&memory, sizeof(ag_point));
    *ob = nullptr;
    return 0;
}

ag_ob* copy(ag_ob* ob)
{
    ag_point* source = asPoint(ob);
    if (source->dim < 0 || (source->dim > 0 && !source->array))
        return nullptr;
    ag_ob* result = create(AG_POINT_ID);
    if (!result)
        return nullptr;
    ag_point* target = asPoint(result);
    target->dim = source->dim;
    if (source->dim > 0) {
        target->array = ag_al_dbl(source->dim);
        if (!target->array) {
            deletePoint(&result);
            return nullptr;
        }
        ag_V_copy(source->array, target->array, source->dim);
    }
    if (source->box && hasCoordinates(target) && !(target->box = coordinateBox(target))) {
        deletePoint(&result);
        return nullptr;
    }
    return target;
}

int print(ag_ob* ob, int level)
{
    if (level == 0)
        return 0;
    ag_point* point = asPoint(ob);
    AGI_printf("point pointer: %p\n", static_cast<void*>(point));
    AGI_printf("->dim          %d\n", point->dim);
    AGI_printf("->array        %p\n", static_cast<void*>(point->array));
    AGI_printf("->box          %p\n", static_cast<void*>(point->box));
    if (level == 1)
        return 0;
    int result = ag_box_print(point->box, point->dim) != 0 ? -1 : 0;
    if (hasCoordinates(point)) {
        ag_prstr("(");
        for (int i = 0; i < point->dim; ++i)
            AGI_printf(" %g", point->array[i]);
        ag_prstr(" )\n");
    }
    return result;
}

int read(void* stream, ag_ob* ob)
{
    ag_point* point = asPoint(ob);
    int dim = 0;
    if (AGI_fread_count(&dim, AG_MAX_DIM, stream) != 0)
        return -1;
    if (dim == 0)
        return 0;
    point->array = ag_al_dbl(dim);
    if (!point->array)
        return -1;
    point->dim = dim;
    int flag = 0;
    if (ag_fread_doubles(point->array, dim, stream) != dim || ag_fread_ints(&flag, 1, stream) != 1)
        return -1;
    if (flag != 0 && flag != 1)
        return -1;
    if (flag == 1 && !(point->box = coordinateBox(point)))
        return -1;
    return 0;
}

int write(ag_ob* ob, void* stream)
{
    ag_point* point = asPoint(ob);
    if (point->dim < 0 || ag_fwrite_ints(&point->dim, 1, stream) != 1)
        return -1;
    if (point->dim == 0)
        return 0;
    if (!point->array || ag_fwrite_doubles(point->array, point->dim, stream) != point->dim)
        return -1;
    const int flag = point->box ? 1 : 0;
    return ag_fwrite_ints(&flag, 1, stream) == 1 ? 0 : -1;
}

ag_ob* none(ag_ob*)
{
    return nullptr;
}

ag_ob* noIndex(ag_ob*, int)
{
    return nullptr;
}

int dimension(ag_ob* ob)
{
    return asPoint(ob)->dim;
}

int size(ag_ob* ob)
{
    const ag_point* point = asPoint(ob);
    int bytes = int(sizeof(ag_point));
    if (hasCoordinates(point))
        bytes += point->dim * int(sizeof(double));
    if (point->box)
        bytes += int(sizeof(ag_mmbox));
    return bytes;
}

int display(ag_ob*)
{
    return -1;
}

ag_mmbox* box(ag_ob* ob, int)
{
    ag_point* point = asPoint(ob);
    if (!point->box && hasCoordinates(point))
        point->box = coordinateBox(point);
    return point->box;
}

int boxdel(ag_ob*, int)
{
    return 0;
}

int boxGet(ag_ob* ob, double* min, double* max)
{
    const ag_point* point = asPoint(ob);
    if (!hasCoordinates(point))
        return -1;
    if (min)
        ag_V_copy(point->array, min, point->dim);
    if (max)
        ag_V_copy(point->array, max, point->dim);
    return 0;
}

int boxSet(ag_ob*, const double*, const double*)
{
    return -1;
}

int mirror(ag_ob* ob, const double* P, const double* N)
{
    ag_point* point = asPoint(ob);
    if (!hasCoordinates(point))
        return -1;
    const double d = ag_v_difdot(P, point->array, N, point->dim);
    ag_V_ApbB(point->array, N, point->array, point->dim, 2.0 * d);
    return 0;
}

int scale(ag_ob* ob, const double* P, double s)
{
    ag_point* point = asPoint(ob);
    if (!hasCoordinates(point))
        return -1;
    ag_V_aApbB(P, point->array, point->array, point->dim, 1.0 - s, s);
    return 0;
}

int transform(ag_ob* ob, const double* const* M)
{
    ag_point* point = asPoint(ob);
    if (!hasCoordinates(point))
        return -1;
    // The image goes to a copy first: a matrix that sends the point to infinity
    // leaves it as it was.
    agScratch<double, 10> image(std::size_t(point->dim));
    if (!image.ok())
        return -1;
    if (ag_H_apply(M, point->array, image.data(), point->dim, point->dim) != 0)
        return -1;
    ag_V_copy(image.data(), point->array, point->dim);
    return 0;
}

int translate(ag_ob* ob, const double* V)
{
    ag_point* point = asPoint(ob);
    if (!hasCoordinates(point))
        return -1;
    ag_V_ApB(point->array, V, point->array, point->dim);
    return 0;
}

ag_class_record makeRecord()
{
    ag_class_record r = ag_abstract_record(AG_GOB_ID, "AG_POINT", int(sizeof(ag_point)), &kMessages);
    r.check = check;
    r.check_print = checkPrint;
    r.compare = compare;
    r.copy = copy;
    r.create = create;
    r.del = deletePoint;
    r.print = print;
    r.read = read;
    r.write = write;
    r.next = none;
    r.prev = none;
    r.owner = none;
    r.index = noIndex;
    r.count = dimension;
    r.size_of = size;
    r.display = display;
    r.box = box;
    r.boxdel = boxdel;
    r.box_get = boxGet;
    r.box_set = boxSet;
    r.dim = dimension;
    r.mirror = mirror;
    r.scale = scale;
    r.transform = transform;
    r.translate = translate;
    return r;
}

} // namespace

void ag__register_POINT_ID(ag_class_record** table)
{
    static ag_class_record record = makeRecord();
    ag__register_record(table, AG_POINT_ID, AG_GOB_ID, &record);
}

ag_point* ag_bld_pt(int dim, double* array)
{
    dim = std::max(dim, 0);
    if (array && dim == 0)
        return nullptr;
    auto* point = static_cast<ag_point*>(ag_create(AG_POINT_ID));
    if (!point)
        return nullptr;
    if (dim > 0 && !array) {
        if (!(array = ag_al_dbl(dim))) {
            ag_delete(&point);
            return nullptr;
        }
        std::fill(array, array + dim, 0.0);
    }
    point->dim = dim;
    point->array = array;
    return point;
}
