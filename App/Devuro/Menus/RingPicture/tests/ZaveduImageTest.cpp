// The tool ring's composite and its overlays, as pixels: the fill and base
// picture, drawing order and placement, hidden overlays, the modes, the
// buttons' alpha floor, the tool indicator's plate and the colour disc.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "RecordingResourceManager.h"
#include "TpColorIndicatorZaveduOverlay.h"
#include "TpMMZaveduOverlay.h"
#include "TpToolIndicatorZaveduOverlay.h"
#include "TpZaveduImage.h"
#include "qoHotSpotOverlay.h"

namespace {

using Picture = qo::Reference<ilVQMemoryImg>;

// Copies the low bytes of the word into each pixel, so a one-channel picture takes only the lowest
// byte. At most 4 channels, the size of the word.
Picture solid(int w, int h, uint32_t pixel, int channels = 4)
{
    Picture p(new ilVQMemoryImg(ilSize(w, h, 1, channels), ilUChar, ilInterleaved));
    unsigned char* data = p->getData();
    for (int k = 0; k < w * h; ++k)
        std::memcpy(data + k * channels, &pixel, size_t(channels));
    return p;
}

// For four-channel pictures only, and without a range check. On a width of 40, pixel (18, 14)
// starts at byte (14 * 40 + 18) * 4 = 2312.
uint32_t at(ilVQMemoryImg* p, int x, int y)
{
    uint32_t v = 0;
    std::memcpy(&v, p->getData() + (size_t(y) * size_t(p->getSize().x) + size_t(x)) * 4, 4);
    return v;
}

// The highest byte of the packed word: 0xFF808080 gives 255.
int alphaOf(uint32_t pixel) { return int(pixel >> 24); }

// A mark that shows where an overlay landed.
class Marker : public TpZaveduOverlay
{
public:
    Marker(int x, int y, Picture picture) : TpZaveduOverlay(x, y), m_picture(picture) {}
    // The same picture in every visible state, so a change in the composite comes from placement,
    // order or hiding alone.
    Picture GetImage() override { return m_state == kHidden ? Picture() : m_picture; }
    Picture m_picture;
};

// All three are opaque, so drawing one over another replaces it and the tests can compare exact
// words.
constexpr uint32_t kGrey = 0xFF808080u, kRed = 0xFF0000FFu, kBlue = 0xFFFF0000u;

// Transparent base pictures let the grey fill show wherever no overlay lies. The widths 40, 10 and
// 14 tell ring, right nub and left nub apart. The pictures are declared before the image because
// it is initialised from them, in member order.
struct Ring
{
    Picture ring = solid(40, 30, 0), ringLeft = solid(40, 30, 0), nub = solid(10, 12, 0), nubLeft = solid(14, 12, 0);
    TpZaveduImage image{ring.get(), ringLeft.get(), nub.get(), nubLeft.get(), kGrey, nullptr};
};

TEST(ZaveduImage, TheFillAndTheBasePictureWithoutOverlays)
{
    Picture base = solid(40, 30, 0);
    for (int x = 0; x < 10; ++x)
        std::memcpy(base->getData() + x * 4, &kRed, 4); // the first row's left part is opaque red
    // One picture in all four roles, so the result does not depend on hand or mode.
    TpZaveduImage image(base.get(), base.get(), base.get(), base.get(), kGrey, nullptr);
    ilVQMemoryImg* composite = image.GetImage();
    ASSERT_NE(composite, nullptr);
    EXPECT_EQ(composite->getSize(), ilSize(40, 30, 1, 4));
    EXPECT_EQ(at(composite, 5, 0), kRed);
    EXPECT_EQ(at(composite, 20, 10), kGrey);

    // The temporary pictures lose their first holder at the end of this statement; the image's own
    // references keep them alive for the requests below.
    TpZaveduImage clear(solid(8, 8, 0).get(), solid(8, 8, 0).get(), solid(8, 8, 0).get(), solid(8, 8, 0).get(), 0,
                        nullptr);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(at(clear.GetImage(), x, y), 0u) << "background 0 over a transparent base";
}

TEST(ZaveduImage, OverlaysArePlacedByTheirCentreAndDrawnInOrder)
{
    Ring r;
    // 20 - 5 / 2 = 18 and 15 - 3 / 2 = 14, so the red covers x 18 to 22 and y 14 to 16.
    Marker odd(20, 15, solid(5, 3, kRed));   // at (18, 14)
    Marker over(20, 15, solid(1, 1, kBlue)); // drawn later, over the red
    // Starts at (-2, -2), so only the pixels 0 and 1 of each axis are left after clipping.
    Marker corner(0, 0, solid(4, 4, kBlue)); // only its upper-right quarter lies inside
    r.image.AddOverlay(&odd);
    // A null entry takes a place, which makes the next count 3, and the rebuild passes over it.
    r.image.AddOverlay(nullptr);
    EXPECT_EQ(r.image.AddOverlay(&over), 3);
    r.image.AddOverlay(&corner);
    ilVQMemoryImg* c = r.image.GetImage();
    EXPECT_EQ(at(c, 17, 14), kGrey);
    EXPECT_EQ(at(c, 18, 14), kRed) << "centre - (w - 1) / 2";
    EXPECT_EQ(at(c, 22, 16), kRed);
    EXPECT_EQ(at(c, 23, 14), kGrey);
    EXPECT_EQ(at(c, 20, 15), kBlue) << "the later overlay covers the earlier";
    EXPECT_EQ(at(c, 0, 0), kBlue);
    EXPECT_EQ(at(c, 1, 1), kBlue);
    EXPECT_EQ(at(c, 2, 2), kGrey);

    // Nothing has to erase the red: the rebuild starts again from the fill.
    odd.SetState(TpZaveduOverlay::kHidden);
    c = r.image.GetImage();
    EXPECT_EQ(at(c, 18, 14), kGrey) << "a hidden overlay leaves no trace";
    odd.SetState(TpZaveduOverlay::kNormal);
    EXPECT_EQ(at(r.image.GetImage(), 18, 14), kRed);

    // The list becomes odd, null, corner, corner, so the next line finds no entry for the replaced
    // overlay.
    EXPECT_TRUE(r.image.ReplaceOverlay(&over, &corner));
    EXPECT_FALSE(r.image.RemoveOverlay(&over));
    EXPECT_TRUE(r.image.RemoveOverlay(&odd));
    EXPECT_EQ(at(r.image.GetImage(), 18, 14), kGrey);
}

TEST(ZaveduImage, RebuiltOnlyWhenSomethingChanged)
{
    Ring r;
    Marker button(10, 10, solid(4, 4, kRed));
    r.image.AddOverlay(&button);
    r.image.GetImage();
    // Read after the first build, which happens in any case because a new image starts dirty.
    const int built = r.image.compositeCount();
    for (int k = 0; k < 100; ++k)
        r.image.GetImage();
    EXPECT_EQ(r.image.compositeCount(), built);
    // Reaches the image through the owner that AddOverlay() set. The first request after it
    // rebuilds and the second finds the flag cleared.
    button.SetState(TpZaveduOverlay::kRolledOver);
    r.image.GetImage();
    r.image.GetImage();
    EXPECT_EQ(r.image.compositeCount(), built + 1);
}

TEST(ZaveduImage, HandsAndModes)
{
    Ring r;
    // Kept for its address: in ring mode a change of hand repaints the composite but does not
    // allocate another.
    ilVQMemoryImg* ring = r.image.GetImage();
    r.image.SetHandedness(true);
    r.image.SetHandedness(false);
    EXPECT_EQ(r.image.GetImage(), ring) << "the ring pictures share one size: one composite";
    r.image.SetAsNub();
    ilVQMemoryImg* nub = r.image.GetImage();
    EXPECT_EQ(nub->getSize().x, 10);
    // The nub's composite is replaced here, so the pointer held above must not be used any more;
    // the width is read from a new request.
    r.image.SetHandedness(true);
    EXPECT_EQ(r.image.GetImage()->getSize().x, 14) << "a nub of the other hand";
    const int built = r.image.compositeCount();
    // Already a nub, so the call returns before it marks anything dirty.
    r.image.SetAsNub();
    r.image.GetImage();
    EXPECT_EQ(r.image.compositeCount(), built) << "no change, no redraw";
    // The hand is still the left one; going back to the ring allocates again at the ring's size.
    r.image.SetAsZavedu();
    EXPECT_EQ(r.image.GetImage()->getSize().x, 40);
}

TEST(ZaveduOverlays, ButtonsTakeTheAlphaFloorButTheDisabledPicture)
{
    // Set up before the overlays, whose constructor loads its pictures through the resource
    // manager.
    RecordingResourceManager resources;
    // Each name gets its own picture with alpha 0, so any alpha found later comes from the floor,
    // and the floor of one state cannot reach the disabled picture.
    for (const char* name : {"n.png", "d.png", "o.png", "p.png"})
        resources.add(name, solid(3, 3, 0));
    TpMMZaveduOverlay byName(0, 0, L"n.png", L"d.png", L"o.png", L"p.png");
    // Two ways to lack a picture: an empty name is not loaded at all, and gone.png was never
    // added.
    TpMMZaveduOverlay missing(0, 0, L"n.png", L"", L"gone.png", L"p.png");
    EXPECT_EQ(missing.GetImageFilenameForState(TpZaveduOverlay::kRolledOver), qoString::IString(L"gone.png"))
        << "the name even when its picture failed to load";
    // kHidden is 4, one past the last name.
    EXPECT_EQ(missing.GetImageFilenameForState(TpZaveduOverlay::kHidden), qoString::IString());
    const struct
    {
        TpZaveduOverlay::OOState state;
        bool floored;
    } cases[] = {{TpZaveduOverlay::kNormal, true},
                 {TpZaveduOverlay::kDisabled, false},
                 {TpZaveduOverlay::kRolledOver, true},
                 {TpZaveduOverlay::kPressed, true}};
    for (const auto& c : cases) {
        byName.SetState(c.state);
        const Picture p = byName.GetImage();
        ASSERT_TRUE(p);
        EXPECT_EQ(alphaOf(at(p.get(), 1, 1)) > 0, c.floored) << c.state;
    }
    byName.SetState(TpZaveduOverlay::kHidden);
    EXPECT_FALSE(byName.GetImage());
    missing.SetState(TpZaveduOverlay::kRolledOver);
    EXPECT_FALSE(missing.GetImage()) << "a state without a picture";

    // Only the normal picture is given, and the floor must pass over the null ones. The overlay's
    // own reference keeps the temporary picture alive, and with no names given the table stays
    // empty.
    TpMMZaveduOverlay byPicture(0, 0, solid(2, 2, 0).get(), nullptr, nullptr, nullptr);
    EXPECT_EQ(byPicture.GetImageFilenameForState(TpZaveduOverlay::kNormal), qoString::IString());
    EXPECT_GT(alphaOf(at(byPicture.GetImage().get(), 0, 0)), 0);
}

TEST(ZaveduOverlays, TheToolIndicatorCentresItsIconAndShowsThePlateOnlyUnderThePen)
{
    // Icon size and expected top row on a plate of 40. Size 21 gives x = 20 >> 1 = 10 and y = 19
    // >> 1 = 9; size 20 gives x = 21 >> 1 = 10 and y = 20 >> 1 = 10. The left column is 10 both
    // times.
    for (const auto& c : {std::pair<int, int>{21, 9}, {20, 10}}) {
        const int icon = c.first;
        TpToolIndicatorZaveduOverlay indicator(0, 0);
        EXPECT_FALSE(indicator.GetImage()) << "no plate, no picture";
        indicator.SetRollOverImage(solid(40, 40, kGrey).get());
        indicator.SetIcon(solid(icon, icon, kRed).get());
        Picture p = indicator.GetImage();
        ASSERT_TRUE(p);
        EXPECT_EQ(at(p.get(), 10, c.second), kRed) << icon;
        EXPECT_EQ(at(p.get(), 9, c.second), 0u) << "no plate in the normal state";
        EXPECT_EQ(at(p.get(), 10, c.second - 1), 0u);
        // The next request draws into the same output picture, so the checks of the normal state
        // have to come before it.
        indicator.SetState(TpZaveduOverlay::kRolledOver);
        p = indicator.GetImage();
        EXPECT_EQ(at(p.get(), 9, c.second), kGrey) << "the plate under the pen";
        EXPECT_EQ(at(p.get(), 10, c.second), kRed);
        indicator.SetState(TpZaveduOverlay::kHidden);
        EXPECT_FALSE(indicator.GetImage());
    }
}

TEST(ZaveduOverlays, TheColourDiscIsMaskedWithTheFrameBehind)
{
    RecordingResourceManager resources;
    Picture mask = solid(9, 9, 0, 1);
    // Row 4, column 4 of a mask 9 wide with one byte per pixel: byte 40.
    mask->getData()[4 * 9 + 4] = 255; // only the centre pixel of the disc
    resources.add("frame.png", solid(9, 9, kGrey));
    resources.add("frame_over.png", solid(9, 9, kBlue));
    resources.add("mask.png", mask);
    // Every source has a colour of its own, so a pixel of the result tells which picture it came
    // from.
    resources.add("clear.png", solid(9, 9, 0xFF00FF00u));
    resources.add("clear_over.png", solid(9, 9, 0xFF00FFFFu));
    TpColorIndicatorZaveduOverlay disc(0, 0, L"frame.png", L"frame_over.png", L"mask.png", L"clear.png",
                                       L"clear_over.png");
    // The pressed row expects the roll-over picture: pressing counts as hovering. A centre of 0
    // stands for a value that is not compared exactly.
    const struct
    {
        const char* name;
        unsigned int colour;
        TpZaveduOverlay::OOState state;
        uint32_t centre, edge;
    } cases[] = {
        {"opaque red", kRed, TpZaveduOverlay::kNormal, kRed, kGrey},
        {"hovered", kRed, TpZaveduOverlay::kRolledOver, kRed, kBlue},
        {"transparent black", 0, TpZaveduOverlay::kNormal, 0xFF00FF00u, 0xFF00FF00u},
        {"transparent black hovered", 0, TpZaveduOverlay::kPressed, 0xFF00FFFFu, 0xFF00FFFFu},
        // The frame shows through: not the transparency picture.
        {"alpha 0 but a colour byte", 0x00000001u, TpZaveduOverlay::kNormal, 0, kGrey},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One disc runs through all the rows, so a picture left over from the row before would
        // show up as a wrong pixel.
        disc.SetBackgroundColor(c.colour);
        disc.SetState(c.state);
        const Picture p = disc.GetImage();
        ASSERT_TRUE(p);
        EXPECT_EQ(p->getSize(), ilSize(9, 9, 1, 4)) << "the mask's size";
        // The mask is 0 in this corner, so the frame must show here, or the transparency picture
        // for colour word 0.
        EXPECT_EQ(at(p.get(), 0, 0), c.edge);
        // For alpha 0 with a colour byte set, the test asks only that the centre is not the green
        // of the transparency picture.
        if (c.centre)
            EXPECT_EQ(at(p.get(), 4, 4), c.centre);
        else
            EXPECT_NE(at(p.get(), 4, 4), 0xFF00FF00u);
    }
}

TEST(ZaveduOverlays, AHotSpotIsDrawnAsItsCircle)
{
    const std::unique_ptr<qoHotSpotOverlay> spot = qoHotSpotOverlay::sCreate(30, 40, 5);
    EXPECT_EQ(spot->centerX(), 30);
    EXPECT_EQ(spot->radius(), 5u);
    const Picture p = spot->GetImage();
    ASSERT_TRUE(p);
    // Radius 5 on both sides of a centre pixel makes 2 * 5 + 1 = 11, with the centre at (5, 5).
    // The rim points checked below lie exactly 5 away; the corner, at a squared distance of 50
    // against 25, lies outside.
    EXPECT_EQ(p->getSize(), ilSize(11, 11, 1, 4));
    EXPECT_EQ(alphaOf(at(p.get(), 5, 5)), 0) << "the inside is clear";
    EXPECT_EQ(alphaOf(at(p.get(), 10, 5)), 255) << "the rim";
    EXPECT_EQ(alphaOf(at(p.get(), 5, 0)), 255);
    EXPECT_EQ(alphaOf(at(p.get(), 0, 0)), 0) << "outside the circle";
}

} // namespace
