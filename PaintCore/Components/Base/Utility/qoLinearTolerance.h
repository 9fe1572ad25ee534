#ifndef QOLINEARTOLERANCE_H
#define QOLINEARTOLERANCE_H

// Tolerances of the geometric queries; the squared forms compare squared lengths.

namespace qoLinear {

inline constexpr double epsilonTol = 1e-12;
inline constexpr double epsilon2Tol = 1e-24;
inline constexpr float epsilonTolFlt = 1e-6f;
inline constexpr float epsilon2TolFlt = 1e-12f;
// The square of the sine of 0.00001 degree.
inline constexpr double perpendicular2Tol = 3.046174197867056e-14;

} // namespace qoLinear

#endif
