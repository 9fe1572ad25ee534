// The tangency of two faces at a point: the unit square z = 0 against a copy
// (flipped or not) and against the square x = 0, with the normals given.

#include "agGeometry.h"
#include "agTopologyFixtures.h"

#include <gtest/gtest.h>

namespace {

// A result of 2 means the normals agree once each is turned by its face's flipnorm, -2 that they
// oppose, and 0 that the planes cross or an input is unusable. With up against down and the second
// face flipped, down turns back to up, so the answer is 2.
TEST(agFaceTangency, OrientedNormalsDecide)
{
    ag_face* a = agFaceOver(agUnitPlane());
    ag_face* b = agFaceOver(agUnitPlane());
    const double wall[4][3] = {{0, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 1, 1}};
    ag_face* c = agFaceOver(agBilinear(wall));
    // All four corners fall on the origin, so this patch has no extent and must give 0 although
    // its row passes two equal normals.
    const double point[4][3] = {};
    ag_face* d = agFaceOver(agBilinear(point));
    for (ag_face* f : {a, b, c, d})
        ag_set_stype(f->srf);
    const double uv[2] = {0.5, 0.5}, up[3] = {0, 0, 1}, down[3] = {0, 0, -1}, across[3] = {1, 0, 0};
    const struct
    {
        const char* name;
        ag_face* other;
        int flip;
        const double* n1;
        const double* n2;
        int expected;
    } cases[] = {
        {"parallel planes, same oriented normal", b, 0, up, up, 2},
        {"the other face flipped", b, 1, up, up, -2},
        {"opposite normals, one face flipped", b, 1, up, down, 2},
        {"crossing planes", c, 0, up, across, 0},
        {"no first normal", b, 0, nullptr, up, 0},
        {"no second normal", b, 0, up, nullptr, 0},
        {"no face", nullptr, 0, up, up, 0},
        {"a face of no size", d, 0, up, up, 0},
    };
    for (const auto& k : cases) {
        if (k.other)
            k.other->flipnorm = k.flip;
        EXPECT_EQ(ag_ff_tan(a, uv, k.n1, k.other, uv, k.n2), k.expected) << k.name;
        // Face b serves several rows, so its flag goes back to 0 before the next one.
        if (k.other)
            k.other->flipnorm = 0;
    }
    for (ag_face* f : {a, b, c, d})
        ag_delete(&f);
}

} // namespace
