/*
 * Compares two matrices exactly, with no tolerance, so a NaN element never matches.
 */
#include "TpXFormMatrix.h"

bool TpXFormMatrix::equals(const TpXFormMatrix& o) const
{
    return a == o.a && b == o.b && tx == o.tx && c == o.c && d == o.d && ty == o.ty;
}
