/*
 * Turns ordered knots into the factor that maps a parameter's offset to a guessed index.
 */
#include "agKnotSearch.h"

#include <cmath>

double agKnotGuessScale(const double* knots, std::size_t count)
{
    if (count < 2)
        return 0.0;
    const double spread = knots[count - 1] - knots[0];
    return spread > 0.0 && std::isfinite(double(count - 1) / spread) ? double(count - 1) / spread : 0.0;
}
