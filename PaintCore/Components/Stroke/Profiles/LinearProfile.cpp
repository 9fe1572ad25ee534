/*
 * Evaluates a falloff by searching its points for the piece that contains x and interpolating
 * along it.
 */
#include "LinearProfile.h"

#include <algorithm>

LinearProfile::LinearProfile(int n, const float* points)
    : GenericFunction(ClassID()), m_count(points ? std::clamp(n, 0, kMaxPoints) : 0), m_points{}
{
    // Without points the count is already 0, so nothing is read. Unused places stay 0.
    std::copy(points, points + 2 * m_count, m_points);
}

int LinearProfile::ClassID()
{
    static const GenericFunctionClassID id;
    return id.id();
}

float LinearProfile::operator()(float x) const
{
    if (m_count == 0)
        return 0;
    // The first matching piece wins. With points (0, 1), (0, 0.5), (1, 0), x = 0 gives 1 and x =
    // 0.5 gives 0.5 - 0.5 * 0.5 = 0.25. An x before the first point matches no piece and also gets
    // the last y.
    for (int i = 0; i + 1 < m_count; ++i) {
        const float x0 = m_points[2 * i], y0 = m_points[2 * i + 1];
        const float x1 = m_points[2 * i + 2], y1 = m_points[2 * i + 3];
        if (x0 <= x && x <= x1) {
            // A piece of no width (two points at one x) would divide 0 by 0.
            if (x1 == x0)
                return y0;
            return y0 + (y1 - y0) * (x - x0) / (x1 - x0);
        }
    }
    return m_points[2 * m_count - 1];
}

qo::Reference<GenericFunction> LinearProfile::copy() const
{
    return qo::Reference<GenericFunction>(new LinearProfile(*this));
}

bool LinearProfile::operator==(const GenericFunction& other) const
{
    // The class must match before the cast below is valid.
    if (!sameClass(other))
        return false;
    const LinearProfile& o = static_cast<const LinearProfile&>(other);
    return m_count == o.m_count && std::equal(m_points, m_points + 2 * m_count, o.m_points);
}
