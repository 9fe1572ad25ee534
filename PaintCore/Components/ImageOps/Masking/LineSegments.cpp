/*
 * Compares before copying, so equal input leaves the stored lists untouched.
 */
#include "LineSegments.h"

namespace Masking {

void LineSegments::setLineSegsList(const qo::vector<LineSegList>& lists)
{
    if (!(lists == m_lists))
        m_lists = lists;
}

} // namespace Masking
