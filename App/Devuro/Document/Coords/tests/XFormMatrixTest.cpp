// The transform matrix: its standard matrices, their product and its form as
// the engine's view transform.

#include <gtest/gtest.h>

#include "TpXFormMatrix.h"

namespace {

struct Mapped
{
    float x, y;
};

// Applies the full map, translation included; the matrix's own xFormVector leaves the translation
// out and could not show where a centre goes.
Mapped apply(const TpXFormMatrix& m, float x, float y)
{
    return {m.a * x + m.b * y + m.tx, m.c * x + m.d * y + m.ty};
}

TEST(XFormMatrix, StandardMatricesMapPointsAsTheirNamesSay)
{
    // isIdentity compares exactly, so these two also require that the centre cancels without
    // rounding: 7 - 1 * 7 is 0, and a turn by 0 has sine 0 and cosine 1.
    EXPECT_TRUE(TpXFormMatrix::scaleMatrix(7, 9, 1, 1).isIdentity());
    EXPECT_TRUE(TpXFormMatrix::rotateMatrix(7, 9, 0).isIdentity());
    // The quarter turn takes +x to +y. In the product case (1, 1) is doubled to (2, 2) and then
    // moved to (7, 2); the opposite order would give (12, 2).
    const struct
    {
        const char* name;
        TpXFormMatrix m;
        float x, y, toX, toY;
    } cases[] = {
        {"a quarter turn about the origin", TpXFormMatrix::rotateMatrix(0, 0, 90), 1, 0, 0, 1},
        {"a half turn about (10, 10)", TpXFormMatrix::rotateMatrix(10, 10, 180), 12, 10, 8, 10},
        {"the centre of a turn stays", TpXFormMatrix::rotateMatrix(10, 20, 33), 10, 20, 10, 20},
        {"a scale about (10, 10)", TpXFormMatrix::scaleMatrix(10, 10, 2, 3), 11, 11, 12, 13},
        {"a move", TpXFormMatrix::translateMatrix(4, -2), 1, 1, 5, -1},
        {"the right operand applies first",
         TpXFormMatrix::translateMatrix(5, 0) * TpXFormMatrix::scaleMatrix(0, 0, 2, 2), 1, 1, 7, 2},
    };
    for (const auto& c : cases) {
        const Mapped p = apply(c.m, c.x, c.y);
        EXPECT_NEAR(p.x, c.toX, 1e-5) << c.name;
        EXPECT_NEAR(p.y, c.toY, 1e-5) << c.name;
    }
}

// Turns by 30 and -30 have the same cosine, so the pair checks that the sign is recovered from b.
// For the scale the offset is the image of the origin: 10 - 2 * 10 = -10 and 10 - 3 * 10 = -20.
TEST(XFormMatrix, TheViewTransformFormKeepsOffsetScalesAndAngle)
{
    const struct
    {
        const char* name;
        TpXFormMatrix m;
        float offsetX, offsetY, scaleX, scaleY, angle;
    } cases[] = {
        {"the identity", TpXFormMatrix(), 0, 0, 1, 1, 0},
        {"a turn by 30", TpXFormMatrix::rotateMatrix(0, 0, 30), 0, 0, 1, 1, 30},
        {"a turn by -30", TpXFormMatrix::rotateMatrix(0, 0, -30), 0, 0, 1, 1, -30},
        {"a scale about (10, 10)", TpXFormMatrix::scaleMatrix(10, 10, 2, 3), -10, -20, 2, 3, 0},
    };
    for (const auto& c : cases) {
        const LayerStackTransform t = c.m.asLayerStackTransform();
        EXPECT_NEAR(t.m_offsetX, c.offsetX, 1e-5) << c.name;
        EXPECT_NEAR(t.m_offsetY, c.offsetY, 1e-5) << c.name;
        EXPECT_NEAR(t.m_scaleX, c.scaleX, 1e-5) << c.name;
        EXPECT_NEAR(t.m_scaleY, c.scaleY, 1e-5) << c.name;
        // The angle passes through an arc cosine and a conversion to degrees in single precision,
        // hence the wider tolerance.
        EXPECT_NEAR(t.m_angle, c.angle, 1e-3) << c.name;
        EXPECT_EQ(t.m_centreX, 0) << c.name;
    }
}

TEST(XFormMatrix, AVectorTakesOnlyTheLinearPart)
{
    // The product's translation is (93, -68), which must not show in the result: (1, 1) becomes
    // just (2, 3).
    TpXFormMatrix m = TpXFormMatrix::translateMatrix(100, -50) * TpXFormMatrix::scaleMatrix(7, 9, 2, 3);
    float x = 1, y = 1;
    m.xFormVector(x, y);
    EXPECT_FLOAT_EQ(x, 2);
    EXPECT_FLOAT_EQ(y, 3);
    TpXFormMatrix turn = TpXFormMatrix::rotateMatrix(40, 40, 90);
    x = 1;
    y = 0;
    turn.xFormVector(x, y);
    EXPECT_NEAR(x, 0, 1e-6);
    EXPECT_NEAR(y, 1, 1e-6);
}

} // namespace
