#include "agGeometry.h"

#include <gtest/gtest.h>

namespace {

TEST(agSurfaceClass, Placeholder)
{
    ag_ob* srf = ag_create(AG_SURFACE_ID);
    ASSERT_NE(srf, nullptr);
    ag_delete(&srf);
}

} // namespace
