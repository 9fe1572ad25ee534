#include "ilConfig.h"

ilConfig::ilConfig(ilType type_, ilOrder order_, int nchans_, const int* chanList_, int chanOffset_,
                   ilCoordSpace coordSpace_, ilColorModel colorModel_)
    : type(type_), order(order_), coordSpace(coordSpace_), nchans(nchans_), chanOffset(chanOffset_),
      chanList(chanList_), colorModel(colorModel_)
{
}

void ilConfig::invert(int n, int* out) const
{
    for (int j = 0; j < n; ++j)
        out[j] = -1;
    // A listed layout is indexed by buffer channel alone: the list holds
    // nchans entries, so adding the offset would read past it.
    for (int k = 0; k < nchans; ++k) {
        int j = imageChannel(k);
        if (j >= 0 && j < n)
            out[j] = k;
    }
}
