// The screen update's kept blenders: lent again once returned, never to two
// borrowers at once, and holding no image between loans.

#include <gtest/gtest.h>

#include "BlendMode.h"
#include "GenericBlender.h"
#include "LayerScreenBlenders.h"
#include "ilPixel.h"
#include "ilSmartImage.h"

namespace {

// The inner scope ends the first loan, whose images and opacity were set on purpose. The second
// loan must be the same object with both images gone and the opacity back at 1.
TEST(LayerScreenBlenders, LendsEachModesBlenderAgainBareOnceReturned)
{
    LayerScreenBlenders blenders;
    const npc::GenericBlender* first = nullptr;
    {
        LayerScreenBlenders::Loan normal = blenders.layer(kPSDBlendNormal);
        // Calling the operator by name yields the plain address, which can be compared after the
        // loan has ended.
        first = normal.operator->();
        qo::Reference<ilSmartImage> image(new ilSmartImage(ilPixel(ilUChar, 4)));
        normal->setOutputImage(image.get(), 0, 0);
        normal->setInputImage(image.get(), 3, 4, false);
        normal->setOpacity(0.25f);
    }
    LayerScreenBlenders::Loan again = blenders.layer(kPSDBlendNormal);
    EXPECT_EQ(again.operator->(), first);
    EXPECT_FALSE(again->getImage(npc::GenericBlender::kOutput).image);
    EXPECT_FALSE(again->getImage(npc::GenericBlender::kInput).image);
    EXPECT_EQ(again->getOpacity(), 1.0f);
}

TEST(LayerScreenBlenders, ABlenderOnLoanIsNotLentTwice)
{
    LayerScreenBlenders blenders;
    LayerScreenBlenders::Loan normal = blenders.layer(kPSDBlendNormal);
    // The first loan is still open, so the same mode must come from a different blender. Both
    // loans have to stay in scope for this to be tested.
    LayerScreenBlenders::Loan second = blenders.layer(kPSDBlendNormal);
    LayerScreenBlenders::Loan multiply = blenders.layer(kPSDBlendMultiply);
    LayerScreenBlenders::Loan replace = blenders.replace();
    EXPECT_NE(second.operator->(), normal.operator->());
    EXPECT_EQ(second->getBlendMode(), normal->getBlendMode());
    // The Photoshop mode asked for comes back as the blender's own constant.
    EXPECT_EQ(multiply->getBlendMode(), int(npc::eBlendMultiply));
    EXPECT_EQ(replace->getBlendMode(), int(npc::eBlendReplace));
}

} // namespace
