// The clipboard on a real X server (run under xvfb-run): while this process
// holds the clipboard, another program sees a PNG of the copied size.

#include <gtest/gtest.h>

#include "ShellTestSupport.h"
#include "TpClipboard.h"
#include "ilSmartImage.h"

namespace {

class ShellClipboardX11 : public TempTree
{
};

TEST_F(ShellClipboardX11, OtherProgramsSeeAPNG)
{
    const uint32_t none = 0, pixels[6] = {0xff0000ff, 0xff00ff00, 0xffff0000, 0xff00ffff, 0xffffff00, 0xffff00ff};
    qo::Reference<ilSmartImage> image(new ilSmartImage(ilPixel(ilUChar, 4, &none)));
    ASSERT_EQ(image->setSubTile3D(0, 0, 0, 3, 2, 1, pixels, 0, 0, 0, 3, 2, 1, nullptr), ilOKAY);
    ASSERT_TRUE(TpClipboard::theOne().copyImgToClipboard(*image, ilSize(3, 2, 1, 4)));

    std::string targets;
    ASSERT_EQ(runWithEvents({"xclip", "-selection", "clipboard", "-t", "TARGETS", "-o"}, &targets), 0);
    EXPECT_NE(targets.find("image/png"), std::string::npos) << targets;

    std::string png;
    ASSERT_EQ(runWithEvents({"xclip", "-selection", "clipboard", "-t", "image/png", "-o"}, &png), 0);
    writeFile("clipboard.png", png);
    std::string size;
    ASSERT_EQ(runWithEvents({"identify", "-format", "%m %w x %h", path("clipboard.png")}, &size), 0);
    EXPECT_EQ(size, "PNG 3 x 2");
}

} // namespace
