#pragma once

// Bezier coefficients b_0 .. b_m of one polynomial as power coefficients
// c_0 .. c_m over the same [0, 1]; the span routines of the rays and of the
// tessellation preparation solve in this form.
void AGI_bez_to_power(const double* b, int m, double* c);
