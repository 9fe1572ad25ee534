#pragma once

// Points and vectors are arrays of doubles whose dimension n is passed on every
// call.  An output array may be the very same array as any input (never a partly
// overlapping one): element-wise functions compute each output element from the
// inputs' elements of the same index, and the cross products read every input
// before they store.  Nothing here allocates.

// Element-wise; nothing is written for n <= 0.
void ag_V_copy(const double* A, double* B, int n);   // B = A
void ag_V_zero(double* V, int n);                     // V = 0
void ag_V_neg(const double* A, double* B, int n);    // B = -A
void ag_V_swap(double* A, double* B, int n);          // A and B exchanged
void ag_V_ApB(const double* A, const double* B, double* R, int n);  // R = A + B
void ag_V_AmB(const double* A, const double* B, double* R, int n);  // R = A - B
void ag_V_mid(const double* A, const double* B, double* R, int n);  // R = (A + B) * 0.5
void ag_V_aA(const double* A, double* B, int n, double a);          // B = aA
void ag_V_ApbB(const double* A, const double* B, double* R, int n, double b);   // R = A + bB
void ag_V_AmbB(const double* A, const double* B, double* R, int n, double b);   // R = A - bB
void ag_V_aApB(const double* A, const double* B, double* R, int n, double a);   // R = aA + B
void ag_V_aAmB(const double* A, const double* B, double* R, int n, double a);   // R = aA - B
void ag_V_aApbB(const double* A, const double* B, double* R, int n, double a, double b);  // R = aA + bB
void ag_V_ApbBpcC(const double* A, const double* B, const double* M, double* R, int n, double b,
                  double c);  // R = A + bB + cM
void ag_V_aApbBpC(const double* A, const double* B, const double* M, double* R, int n, double a,
                  double b);  // R = aA + bB + M
void ag_V_aApbBmC(const double* A, const double* B, const double* M, double* R, int n, double a,
                  double b);  // R = aA + bB - M
void ag_V_aApbBpcC(const double* A, const double* B, const double* M, double* R, int n, double a, double b,
                   double c);  // R = aA + bB + cM
void ag_V_aA_4sum(const double* A, const double* B, const double* M, const double* E, double* R, int n,
                  double a, double b, double c, double d);  // R = aA + bB + cM + dE
void ag_V_peq(const double* A, double* B, int n, double a);  // B = B + aA
void ag_V_meq(const double* A, double* B, int n, double a);  // B = B - aA
void ag_V_set2(double* V, double x, double y);
void ag_V_set3(double* V, double x, double y, double z);
void ag_V_AxB(const double* A, const double* B, double* R);  // R = A x B (3-D)

// Weighted points of dimension n hold n + 1 doubles, the weight last; in the
// homogeneous form the coordinates are multiplied by the weight.  Both return it.
double ag_V_Pw_to_real(const double* Pw, double* P, int n);
double ag_V_Pw_to_hom(const double* P, double* Pw, int n);

// Scalar results; 0 for n <= 0.
double ag_v_dot(const double* A, const double* B, int n);
double ag_v_difdot(const double* A, const double* B, const double* M, int n);  // (A - B) . M
double ag_v_len(const double* A, int n);
double ag_v_len1(const double* A, int n);   // sum of absolute values
double ag_v_len2(const double* A, int n);   // squared length
double ag_v_dist(const double* A, const double* B, int n);
double ag_v_dist1(const double* A, const double* B, int n);
double ag_v_dist2(const double* A, const double* B, int n);
double ag_v_trip(const double* A, const double* B, const double* M);  // A . (B x M)
double ag_v_wedge(const double* A, const double* B);                  // A0 B1 - A1 B0
// n = 2: the wedge of A and B (N not read); otherwise N . (A x B).
double ag_v_gwedge(const double* N, const double* A, const double* B, int n);
double ag_v_xnorm(const double* A, const double* B);  // |A x B|
// The distance from Q to P projected onto the plane through Q with unit normal N (3-D).
double ag_V_proj_clspt_srf(const double* P, const double* Q, const double* N);

// Normalising and frames.
// 1 with V of unit length, or 0 with V set to zero when its squared length is
// below AG_tol_mach2.
int ag_V_norm(double* V, int n);
// B = A / |A| and *status 0; B = (0, .., 0, 1) and *status -1 when A's squared
// length is below AG_tol_mach2.  For n < 1 only *status (0) is written.
void ag_V_unit(const double* A, double* B, int n, int* status);
// 1 with B = A / |A| when |A| is at least eps and AG_tol_mach; else 0 with B = A.
int ag_V_unit_eps(const double* A, double* B, int n, double eps);
// R = A x B; 0 when sound, else 1 (A negligible against B) plus 2 (B negligible
// against A), or 4 when A and B are parallel.
int ag_V_AxB_ok(const double* A, const double* B, double* R);
// A right-handed orthonormal frame U, V, W with U along N (U may be N).  A
// vanishing N sets U to zero and leaves V and W.
void ag_V_basis_3d(const double* N, double* U, double* V, double* W);
