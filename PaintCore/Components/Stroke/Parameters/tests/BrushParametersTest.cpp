/*
 * Checks the values that brush and stroke parameters start with, the conversions between hardness
 * and profile type, and how copies share reference-counted objects. The sharing tests read the
 * counts of two images and a guide curve while parameter objects are made, assigned and destroyed.
 * Their expected numbers depend on the order of the statements, and they include the handle that
 * the test itself holds.
 */
#include <gtest/gtest.h>

#include "BrushParameters.h"
#include "agGeometry.h"
#include "StrokeParameters.h"
#include "ilConstImg.h"

namespace {

qo::Reference<ImagePaintObj> makeImage()
{
    return qo::Reference<ImagePaintObj>(new ImagePaintObj(new ilConstImg(), false));
}

} // namespace

// The two conversions are not inverses of each other. eGaussAirbrush gives 0.28, which converts
// back to eAirbrush, and eSoftBuzz gives 0, which also comes back as eAirbrush.
TEST(BrushParameters, HardnessAndProfileTypeConverters)
{
    struct TypeCase { BrushProfile::BrushProfileType type; float hardness; };
    const TypeCase types[] = {
        {BrushProfile::eAirbrush, 0.28f}, {BrushProfile::eGaussAirbrush, 0.28f},
        {BrushProfile::eRegularSolid, 0.75f}, {BrushProfile::eMediumSolid, 0.75f},
        {BrushProfile::eHardSolid, 0.88f}, {BrushProfile::eSoftBuzz, 0},
        {BrushProfile::eMediumBuzz, 0}, {BrushProfile::eHardBuzz, 0},
        {BrushProfile::eSharp, 1.0f}, {BrushProfile::eCustom, 0},
        {static_cast<BrushProfile::BrushProfileType>(42), 0},
    };
    for (const TypeCase& c : types)
        EXPECT_EQ(BrushParameters::HardnessConverter(c.type), c.hardness) << "type " << c.type;

    struct HardnessCase { float hardness; BrushProfile::BrushProfileType type; };
    // A limit belongs to the softer type: 0.28 is still eAirbrush while 0.2801 is already
    // eRegularSolid. Values above 1 are accepted and give eSharp.
    const HardnessCase hardnesses[] = {
        {0, BrushProfile::eAirbrush}, {0.28f, BrushProfile::eAirbrush},
        {0.2801f, BrushProfile::eRegularSolid}, {0.75f, BrushProfile::eRegularSolid},
        {0.76f, BrushProfile::eHardSolid}, {0.88f, BrushProfile::eHardSolid},
        {0.9f, BrushProfile::eSharp}, {1.5f, BrushProfile::eSharp},
    };
    for (const HardnessCase& c : hardnesses)
        EXPECT_EQ(BrushParameters::ProfileTypeConverter(c.hardness), c.type) << "hardness " << c.hardness;
}

TEST(BrushParameters, Defaults)
{
    const BrushParameters p;
    EXPECT_EQ(p.color, PaintColor(0, 0, 0, 0));
    EXPECT_EQ(p.profile.type, BrushProfile::eCustom);
    EXPECT_EQ(p.profile.custom.count, 0);
    // Index 61 is the last of the record's 62 values, so the zero fill must reach the end.
    EXPECT_EQ(p.profile.custom.values[61], 0);
    EXPECT_TRUE(p.shape.isNull());
    EXPECT_TRUE(p.texture.isNull());
    EXPECT_EQ(p.cloneSource, -1);
    EXPECT_FALSE(p.clone || p.smear);
    EXPECT_EQ(p.maxRadius, 0);
}

TEST(BrushParameters, CopiesShareTheImages)
{
    const qo::Reference<ImagePaintObj> shape = makeImage(), texture = makeImage();
    BrushParameters copy;
    {
        BrushParameters original;
        original.SetBrushShape(shape.get());
        original.SetBrushTexture(texture.get());
        original.SetBrushShape(shape.get());
        // One count belongs to the test's own handle and one to the original.
        EXPECT_EQ(shape->ref_count(), 2) << "setting the same image again changes nothing";
        original.maxRadius = 12;
        original.profile.custom.values[3] = 0.5f;

        const BrushParameters constructed(original);
        copy = original;
        // Self-assignment must leave the counts as they are; a release before the new count is
        // taken could destroy the image.
        copy = copy;
        // The four holders are the test's handle, original, constructed and copy.
        EXPECT_EQ(shape->ref_count(), 4);
        EXPECT_EQ(texture->ref_count(), 4);
    }
    EXPECT_EQ(shape->ref_count(), 2) << "the copy keeps its count when the original goes";
    EXPECT_EQ(copy.shape, shape);
    EXPECT_EQ(copy.texture, texture);
    EXPECT_EQ(copy.maxRadius, 12);
    EXPECT_EQ(copy.profile.custom.values[3], 0.5f);

    copy.SetBrushShape(nullptr);
    EXPECT_TRUE(copy.shape.isNull());
    EXPECT_EQ(shape->ref_count(), 1);
}

TEST(StrokeParameters, DefaultsAndSharedGuide)
{
    const StrokeParameters p;
    EXPECT_EQ(p.spacingBias, 1.0f);
    EXPECT_EQ(p.maxRadius, 32.0f);
    EXPECT_EQ(p.maxStrokeOpacity, 1.0f);
    EXPECT_EQ(p.minStrokeOpacity, 1.0f);
    EXPECT_EQ(p.strokeTimerInterval, 1000);
    EXPECT_EQ(p.interpolationType, 1);
    EXPECT_EQ(p.stampBlendStyle, StrokeParameters::eStampBlendNormal);
    EXPECT_EQ(p.strokeBlendMode, npc::eBlendNormal);
    EXPECT_TRUE(p.autoCleanStrokeTip);
    EXPECT_EQ(p.tiltFactor, 1.0f);
    EXPECT_TRUE(p.guideCurve.isNull());

    const double P0[2] = {0, 0}, P1[2] = {1, 0};
    // The curve library is initialised before the line below is built with it.
    ag_init();
    const qo::Reference<AgSplineRef> guide(
        new AgSplineRef(qoAG::AGSharedHandle<ag_spline>(ag_bs_line_2pt(P0, P1, 2))));
    StrokeParameters withGuide;
    withGuide.guideCurve = guide.get();
    {
        const StrokeParameters copy(withGuide);
        EXPECT_EQ(copy.guideCurve.get(), guide.get());
        // The holders are guide, withGuide and copy. The curve itself is not duplicated, and the
        // count falls back to 2 when copy leaves its scope.
        EXPECT_EQ(guide->refCount(), 3);
    }
    EXPECT_EQ(guide->refCount(), 2);
}
