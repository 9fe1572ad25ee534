#pragma once

// Tolerance tests on points and vectors of n coordinates: 1 for yes, 0 for no.
// The distance and length tests add one coordinate at a time and answer no as
// soon as the running sum passes the tolerance.

int ag_q_dist(const double* P, const double* Q, int n, double tol);     // |P - Q| <= tol
int ag_q_dist1(const double* P, const double* Q, int n, double tol);    // sum |P_i - Q_i| <= tol
int ag_q_dist2(const double* P, const double* Q, int n, double tol2);   // |P - Q|^2 <= tol2
int ag_q_len(const double* V, int n, double tol);                       // |V| <= tol
int ag_q_len1(const double* V, int n, double tol);                      // sum |V_i| <= tol
int ag_q_len2(const double* V, int n, double tol2);                     // |V|^2 <= tol2

// 1 when |P - Q|^2 is at most AG_tol_mach times the larger of n^2 and
// |P|^2 + |Q|^2: equal up to rounding, with a floor for points near the origin.
int ag_q_V_equal(const double* P, const double* Q, int n);

// 3 when A is negligible against B (so two zero vectors give 3), 2 when B is
// negligible against A, 1 parallel, -1 opposite, 0 neither.
int ag_q_V_parallel(const double* A, const double* B, int n);
