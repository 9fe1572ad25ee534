#pragma once

// The Bezier form of a span of low degree evaluated with its triangle held in
// locals, up to the first derivative: shared by the span core (agEvalSpan.h)
// and the kept forms' own evaluation (agKeptSpanForms.h), so that both give
// the same doubles.

#include "agEvalSpan.h"
#include "agSpline.h"

// De Casteljau's triangle of degree M over points of PS doubles on
// [start, start + 1 / inverse]: the point at t into r[0..PS), and with nd >= 1
// the first derivative into r[PS..2 PS).
//
// The coordinates are held in pairs (GCC's vector extension, two doubles to a
// register where the target has them), so that each step of the triangle is a
// multiply, a multiply and an add per pair with no shuffles between lanes.  Each
// lane computes v * b[k] + u * b[k + 1] as the scalar triangle does, so the
// doubles are the same; an odd point size leaves its last lane at 0.
template <int M, int PS>
inline void agBezierFixed(const double* bezier, int nd, double t, double start, double inverse, double* r)
{
    using Pair = double __attribute__((vector_size(2 * sizeof(double))));
    constexpr int N = (PS + 1) / 2;
    Pair b[M + 1][N];
#pragma GCC unroll 8
    for (int k = 0; k <= M; ++k)
#pragma GCC unroll 8
        for (int j = 0; j < N; ++j)
            b[k][j] = Pair{bezier[k * PS + 2 * j], 2 * j + 1 < PS ? bezier[k * PS + 2 * j + 1] : 0.0};
    const double u = (t - start) * inverse, v = 1.0 - u;
    const Pair U = {u, u}, V = {v, v};
#pragma GCC unroll 8
    for (int level = 1; level < M; ++level)
#pragma GCC unroll 8
        for (int k = 0; k <= M - level; ++k)
#pragma GCC unroll 8
            for (int j = 0; j < N; ++j)
                b[k][j] = V * b[k][j] + U * b[k + 1][j];
    Pair at[N];
#pragma GCC unroll 8
    for (int j = 0; j < N; ++j)
        at[j] = V * b[0][j] + U * b[1][j];
#pragma GCC unroll 8
    for (int i = 0; i < PS; ++i)
        r[i] = at[i / 2][i % 2];
    if (nd >= 1) {
        const double factor = M * inverse;
        const Pair F = {factor, factor};
        Pair derivative[N];
#pragma GCC unroll 8
        for (int j = 0; j < N; ++j)
            derivative[j] = F * (b[1][j] - b[0][j]);
#pragma GCC unroll 8
        for (int i = 0; i < PS; ++i)
            r[PS + i] = derivative[i / 2][i % 2];
    }
}

// The span's results from its Bezier form of degree M, up to the first
// derivative, into out[0..nd] (null entries skipped), Euclidean for a rational
// spline.  PS is the spline's point size; DIM its dimension where the caller
// knows it (PS for a polynomial spline, PS - 1 for a rational one), else 0.
// 0, or -1 where a rational point's weight at t is 0.
template <int M, int PS, int DIM = 0>
inline int agBezierFixedCore(const ag_spline* bs, int nd, double** out, double t, const double* bezier, double start,
                             double inverse)
{
    const int orders = nd >= 1 ? 1 : 0;
    double r[2 * PS];
    agBezierFixed<M, PS>(bezier, orders, t, start, inverse, r);
    const bool rational = DIM ? DIM < PS : bs->rat != 0;
    const int dim = rational ? PS - 1 : PS;
    if (rational) {
        const double weights[2] = {r[dim], orders == 1 ? r[PS + dim] : 0.0};
        if (weights[0] == 0.0)
            return -1;
        AGI_quotient_rule(r, PS, weights, orders, dim, 1.0 / weights[0]);
    }
    for (int k = 0; k <= orders; ++k)
        if (double* to = out[k]) {
            const double* from = r + k * PS;
            for (int i = 0; i < dim; ++i)
                to[i] = from[i];
        }
    return 0;
}
