/*
 * Checks how an ImageGntrController takes a generator by type name, makes its image on demand,
 * reports when that image is out of date, and copies or compares itself. Each test runs while the
 * fixture's ShapeHost is alive, and solidOf() gives the solid generator behind a controller.
 */
#include <gtest/gtest.h>

#include "ImageGntrController.h"
#include "ShapeHost.h"
#include "ilZUZImage.h"

namespace {

class ImageGntrControllerTest : public ::testing::Test
{
protected:
    ShapeHost m_host;
};

TEST_F(ImageGntrControllerTest, TheHostsMakerSuppliesTheGenerators)
{
    ImageGntrController known, unknown;
    EXPECT_EQ(known.SetGeneratorType(SolidTexture::kTypeName), 0);
    // An unknown name returns 0 as well, so the missing generator shows in GetGenerator() and not
    // in the result.
    EXPECT_EQ(unknown.SetGeneratorType("ImageGeneratorUnknown"), 0);
    ASSERT_TRUE(solidOf(known));
    EXPECT_EQ(solidOf(known)->GetOwner(), &known);
    EXPECT_EQ(unknown.GetGenerator(), nullptr);

    EXPECT_TRUE(known.IsDirty());
    ilZUZImage* image = known.GetImage(8, 4);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->getSize().x, 8);
    EXPECT_EQ(image->getSize().y, 4);
    EXPECT_FALSE(known.IsDirty());
    solidOf(known)->setColour(0xff00ff00u);
    EXPECT_TRUE(known.IsDirty()) << "a changed generator asks for a new texture";

    EXPECT_EQ(unknown.GetImage(8, 4), nullptr) << "no generator, no texture";
    EXPECT_FALSE(unknown.IsDirty());
}

TEST_F(ImageGntrControllerTest, WithoutAGeneratorTheLastImageStays)
{
    ImageGntrController controller;
    controller.SetGeneratorType(SolidTexture::kTypeName);
    ilZUZImage* image = controller.GetImage(4, 4);
    ASSERT_TRUE(image);
    controller.SetGeneratorType("ImageGeneratorUnknown");
    // The size asked for differs from the 4 x 4 image, yet without a generator the same object
    // comes back until ClearAll().
    EXPECT_EQ(controller.GetImage(16, 16), image);
    controller.ClearAll();
    EXPECT_EQ(controller.GetImage(16, 16), nullptr);
    EXPECT_FALSE(controller.IsDirty());
}

TEST_F(ImageGntrControllerTest, CopyAndComparison)
{
    ImageGntrController source, target, empty, otherEmpty;
    source.SetGeneratorType(SolidTexture::kTypeName);
    solidOf(source)->setColour(0x80402010u);
    target.SetGeneratorType(SolidTexture::kTypeName);
    EXPECT_TRUE(target.IsDifferent(&source));
    // Making the image clears the dirty state, so the IsDirty() below can be put down to Copy().
    target.GetImage(2, 2);
    target.Copy(&source);
    ASSERT_TRUE(solidOf(target));
    EXPECT_EQ(solidOf(target)->colour(), 0x80402010u);
    EXPECT_EQ(solidOf(target)->GetOwner(), &target);
    EXPECT_TRUE(target.IsDirty());
    EXPECT_FALSE(target.IsDifferent(&source));

    empty.Copy(&source);
    ASSERT_TRUE(solidOf(empty)) << "a generator of the source's type is made";
    EXPECT_EQ(solidOf(empty)->colour(), 0x80402010u);

    EXPECT_TRUE(source.IsDifferent(nullptr));
    EXPECT_TRUE(source.IsDifferent(&otherEmpty));
    ImageGntrController none;
    EXPECT_FALSE(none.IsDifferent(&otherEmpty));
    // A controller without generator or image counts 32 bytes, the same constant the next line
    // adds.
    EXPECT_EQ(none.GetBytesUsed(), 32u);
    EXPECT_EQ(source.GetBytesUsed(), source.GetAllocatedBytes() + 32u);
}

} // namespace
