/*
 * Holds the path interface's virtual destructor, so paths can be deleted through the base.
 */
#include "Interpolate2D.h"

Interpolate2D::~Interpolate2D() = default;
