/*
 * Defines the virtual destructors of both abstract classes out of line.
 */
#include "GuideCurve.h"

namespace npc {

GuideSpline::~GuideSpline() = default;

GuideCurve::~GuideCurve() = default;

} // namespace npc
