// The page cache reads its switches from the environment when it is made, so
// this program has the one test that makes it.

#include <gtest/gtest.h>

#include <cstdlib>

#include "SmartTestSupport.h"

namespace {

TEST(SmartImageCacheStart, ReadsItsSwitchesFromTheEnvironment)
{
    if (ilSmartImage::SmartImageParanoidChecking_ != -1)
        GTEST_SKIP() << "the page cache was made before this test";
    PntScopedCallBacks host(testHost());
    setenv("ZELTO_VQ_SMARTIMAGE_CHECKING", "1", 1);
    setenv("ZELTO_VQ_USE_OLD_IMAGEID", "1", 1);
    CapturedReport report;
    SmartImageCache* cache = SmartImageCache::GetInstance();
    unsetenv("ZELTO_VQ_SMARTIMAGE_CHECKING");
    unsetenv("ZELTO_VQ_USE_OLD_IMAGEID");

    EXPECT_EQ(report.text(), "ZUZ: SmartImage checking is enabled.\n"
                             "\nZUZ: Using Old ImageID method. Performance may be degraded.\n"
                             "Pintaro: to use the new method, unsetenv ZELTO_VQ_USE_OLD_IMAGEID\n");
    EXPECT_EQ(ilSmartImage::SmartImageParanoidChecking_, 1);
    EXPECT_EQ(ilSmartImageFlags::UseNewImageID, 0);
    // The budget is the physical memory's share, at most 1 GiB.
    EXPECT_EQ(cache->GetImageCacheSize(), 1024 * kMiB);

    // With checking on, every list change confirms the lists, and images are
    // told by their class name.
    {
        SmartImageRef image = colourImage();
        EXPECT_EQ(isSmartImage(image.get()), image.get());
        ASSERT_EQ(writePixels(image.get(), ilTile(0, 0, 0, 300, 3, 1), std::vector<uint32_t>(900, 0xff00ff00u)),
                  ilOKAY);
        EXPECT_EQ(pixelAt(image.get(), 299, 2), 0xff00ff00u);
        EXPECT_TRUE(cache->ConfirmListCounts());
    }
    EXPECT_EQ(cache->GetUsedBytes(), 0u);
    EXPECT_EQ(ilSmartImageFlags::GoingDown, 0);
}

} // namespace
