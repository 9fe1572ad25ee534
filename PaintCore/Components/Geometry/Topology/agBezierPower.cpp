/*
 * Converts by forward differences: c_j is C(m, j) times the j-th difference of b, so b = {1, 3}
 * gives c = {1, 2}.
 */
#include "agBezierPower.h"

void AGI_bez_to_power(const double* b, int m, double* c)
{
    double mj = 1.0;   // C(m, j)
    for (int j = 0; j <= m; ++j) {
        double sum = 0.0, ji = 1.0;   // C(j, i)
        for (int i = 0; i <= j; ++i) {
            sum += ((j - i) % 2 ? -ji : ji) * b[i];
            ji = ji * (j - i) / (i + 1);
        }
        c[j] = mj * sum;
        mj = mj * (m - j) / (j + 1);
    }
}
