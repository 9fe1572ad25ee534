/*
 * Displays bare coordinates by lending their array to a temporary point, taken back before the
 * point is deleted.
 */
#include "agResultHeaderMethods.h"

#include "agDispatch.h"
#include "agPoint.h"

int AGI_display_coordinates(int dim, double* P)
{
    ag_point* point = ag_bld_pt(dim, P);
    if (!point)
        return -1;
    const int result = ag_display(point);
    point->array = nullptr;  // lent, not the point's to free
    ag_delete(&point);
    return result;
}
