/*
 * Checks FillContext by itself, without rendering anything. The key tests give a context a known
 * colour sequence, edit it or look a colour up, and compare the keys or the colour that result. A
 * further test follows the premultiplied copy, which is derived from the keys on request and is
 * what getColor reads. The last test covers the mask image, the region test on it and the fill
 * box.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "FillContext.h"
#include "ilPixel.h"
#include "ilSmartImage.h"

namespace {

const PaintColor kRed(1, 0, 0, 1);
const PaintColor kBlack(0, 0, 0, 1);
const PaintColor kWhite(1, 1, 1, 1);

qo::vector<ColorSequenceIndex> keysAt(const std::vector<float>& positions)
{
    qo::vector<ColorSequenceIndex> keys;
    // Key i gets red i / 10, so the key that started at index 2 can be recognised by 0.2 wherever
    // an edit moves it.
    for (size_t i = 0; i < positions.size(); ++i)
        keys.push_back({PaintColor(float(i) / 10, 0, 0, 1), positions[i]});
    return keys;
}

std::vector<float> positionsOf(const FillContext& context)
{
    std::vector<float> out;
    for (const ColorSequenceIndex& key : context.m_colors.m_keys)
        out.push_back(key.position);
    return out;
}

// The red channel tags each key (tenths of its index at the start).
std::vector<float> tagsOf(const FillContext& context)
{
    std::vector<float> out;
    for (const ColorSequenceIndex& key : context.m_colors.m_keys)
        out.push_back(key.color.r);
    return out;
}

// One edit on keys built by keysAt, with the positions and red tags expected afterwards, both in
// key order. Checking tags as well as positions tells a moved key from a replaced one.
struct EditCase
{
    const char* name;
    std::vector<float> start;
    std::function<void(FillContext&)> edit;
    std::vector<float> positions;
    std::vector<float> tags;
};

TEST(FillContextKeys, EditingTable)
{
    // No starting key has this red, as the longest start list has four keys and ends at 0.3.
    const PaintColor tag9(0.9f, 0, 0, 1);
    // The argument type matters: changeColor takes an int as a key index and a float as a place,
    // whereas removeColor goes by place even when given a whole number. In "remove the last", 1 is
    // the place of the key tagged 0.2; that key goes and the one at 0.5 moves to 1. The ends stay
    // occupied: removing the first of {0, 0.25, 1} pulls 0.25 to 0, and two keys are the least
    // that remain. Adding at an end moves the old end key to 0.5.
    const std::vector<EditCase> cases = {
        {"add between", {0, 1}, [&](FillContext& c) { c.addColor(0.5f, tag9); }, {0, 0.5f, 1}, {0, 0.9f, 0.1f}},
        {"add twice at one place", {0, 1},
         [&](FillContext& c) { c.addColor(0.5f, kRed); c.addColor(0.5f, tag9); }, {0, 0.5f, 1}, {0, 0.9f, 0.1f}},
        {"add near a key recolours it", {0, 0.5f, 1}, [&](FillContext& c) { c.addColor(0.5f + 5e-7f, tag9); },
         {0, 0.5f, 1}, {0, 0.9f, 0.2f}},
        {"add beyond the end adds nothing", {0, 1}, [&](FillContext& c) { c.addColor(1.5f, tag9); }, {0, 1},
         {0, 0.1f}},
        {"change by place", {0, 0.5f, 1}, [&](FillContext& c) { c.changeColor(0.5f, tag9); }, {0, 0.5f, 1},
         {0, 0.9f, 0.2f}},
        {"change where no key is", {0, 1}, [&](FillContext& c) { c.changeColor(0.5f, tag9); }, {0, 1}, {0, 0.1f}},
        {"change by index", {0, 1}, [&](FillContext& c) { c.changeColor(1, tag9); }, {0, 1}, {0, 0.9f}},
        {"change by a bad index", {0, 1},
         [&](FillContext& c) { c.changeColor(2, tag9); c.changeColor(-1, tag9); }, {0, 1}, {0, 0.1f}},
        {"remove from two keys", {0, 1}, [](FillContext& c) { c.removeColor(0); c.removeColor(1); }, {0, 1},
         {0, 0.1f}},
        {"remove the first", {0, 0.25f, 1}, [](FillContext& c) { c.removeColor(0); }, {0, 1}, {0.1f, 0.2f}},
        {"remove the last", {0, 0.5f, 1}, [](FillContext& c) { c.removeColor(1); }, {0, 1}, {0, 0.1f}},
        {"remove a middle one", {0, 0.3f, 0.6f, 1}, [](FillContext& c) { c.removeColor(0.6f); }, {0, 0.3f, 1},
         {0, 0.1f, 0.3f}},
        {"remove where no key is", {0, 0.3f, 1}, [](FillContext& c) { c.removeColor(0.5f); }, {0, 0.3f, 1},
         {0, 0.1f, 0.2f}},
        {"add at the start", {0, 1}, [&](FillContext& c) { c.addStartColor(1, tag9); }, {0, 0.5f, 1},
         {0.9f, 0, 0.1f}},
        {"add at the end", {0, 1}, [&](FillContext& c) { c.addEndColor(1, tag9); }, {0, 0.5f, 1},
         {0, 0.1f, 0.9f}},
        {"reverse", {0, 0.3f, 1}, [](FillContext& c) { c.reverseColors(); }, {0, 0.7f, 1}, {0.2f, 0.1f, 0}},
    };
    for (const EditCase& test : cases) {
        FillContext context;
        context.m_colors = ColorSequence(keysAt(test.start));
        test.edit(context);
        const std::vector<float> positions = positionsOf(context);
        const std::vector<float> tags = tagsOf(context);
        // Stops the test on a different key count, because the loop below indexes both lists by
        // the same i.
        ASSERT_EQ(positions.size(), test.positions.size()) << test.name;
        for (size_t i = 0; i < positions.size(); ++i) {
            EXPECT_NEAR(positions[i], test.positions[i], 1e-6) << test.name << ", key " << i;
            EXPECT_NEAR(tags[i], test.tags[i], 1e-6) << test.name << ", key " << i;
        }
    }
}

TEST(FillContextKeys, DefaultsAndLookups)
{
    FillContext context;
    ASSERT_EQ(context.m_colors.m_keys.size(), 2);
    EXPECT_EQ(context.m_colors.m_keys[0], (ColorSequenceIndex{kWhite, 0}));
    EXPECT_EQ(context.m_colors.m_keys[1], (ColorSequenceIndex{PaintColor(0.5f, 0.5f, 0.5f, 1), 1}));
    // The premultiplied keys do not exist until generateOpacityColorSequence is called.
    EXPECT_TRUE(context.m_colors.m_opacityKeys.empty());
    EXPECT_EQ(context.m_solidColor, 0u);
    EXPECT_TRUE(context.m_dither);
    EXPECT_FALSE(context.m_fillFromSelection);
    // Places match within a small tolerance: 5e-7 short of 1 still finds the key at 1. With no key
    // near enough, findColor gives false and getKeyIndex gives -1.
    EXPECT_TRUE(context.findColor(1 - 5e-7f));
    EXPECT_FALSE(context.findColor(0.5f));
    EXPECT_EQ(context.m_colors.getKeyIndex(1), 1);
    EXPECT_EQ(context.m_colors.getKeyIndex(0.5f), -1);
}

// The expected red is also the expected green, since the keys used are all greys.
struct LookupCase
{
    const char* name;
    qo::vector<ColorSequenceIndex> keys;
    float x;
    float red;
};

TEST(FillContextKeys, ColourAlongTheKeys)
{
    const qo::vector<ColorSequenceIndex> blackToWhite = {{kBlack, 0}, {kWhite, 1}};
    // The last key is at 0.5, so a lookup at 0.75 lies beyond all keys and takes the last colour
    // without blending towards anything.
    const qo::vector<ColorSequenceIndex> short_ = {{kBlack, 0}, {PaintColor(0.4f, 0.4f, 0.4f, 1), 0.5f}};
    // Between two keys the weight is (1 - cos(pi * x)) / 2 and not x: at a quarter it is (1 -
    // 0.7071068) / 2 = 0.1464466. The snapping cases need the tight tolerance of the check below,
    // because at 0.005 the plain weight would be about 0.00006, which 1e-5 still tells from 0.
    const std::vector<LookupCase> cases = {
        {"middle", blackToWhite, 0.5f, 0.5f},
        {"cosine weight at a quarter", blackToWhite, 0.25f, 0.1464466f},
        {"cosine weight at three quarters", blackToWhite, 0.75f, 0.8535534f},
        {"before the start", blackToWhite, -1, 0},
        {"past the end", blackToWhite, 2, 1},
        {"near black snaps to 0", blackToWhite, 0.005f, 0},
        {"near white snaps to 1", blackToWhite, 0.995f, 1},
        {"keys stopping short give the last key", short_, 0.75f, 0.4f},
        {"a single key", {{PaintColor(0.6f, 0.6f, 0.6f, 1), 0}}, 0.5f, 0.6f},
    };
    for (const LookupCase& test : cases) {
        FillContext context;
        context.m_colors = ColorSequence(test.keys);
        // Starts from a value that no case expects, so a channel which the lookup leaves unwritten
        // fails the check.
        PaintColor out(0.3f, 0.3f, 0.3f, 0.3f);
        context.getNewColor(test.x, out);
        EXPECT_NEAR(out.r, test.red, 1e-5) << test.name;
        EXPECT_NEAR(out.g, test.red, 1e-5) << test.name << " (green)";
        EXPECT_EQ(out.a, 1.0f) << test.name << ": alpha is the keys', never the caller's";
    }
}

TEST(FillContextKeys, PremultipliedCopyFollowsTheSwapSetting)
{
    FillContext context;
    context.m_colors = ColorSequence({{PaintColor(1, 0.5f, 0.2f, 0.5f), 0}, {PaintColor(0.2f, 0.4f, 0.6f, 1), 1}});
    context.generateOpacityColorSequence();
    ASSERT_EQ(context.m_colors.m_opacityKeys.size(), 2);
    // This reference points into m_opacityKeys and is used only until the keys are rebuilt; after
    // that the element is fetched again.
    const ColorSequenceIndex& first = context.m_colors.m_opacityKeys[0];
    EXPECT_FLOAT_EQ(first.color.r, 0.5f);
    EXPECT_FLOAT_EQ(first.color.g, 0.25f);
    EXPECT_FLOAT_EQ(first.color.b, 0.1f);
    EXPECT_FLOAT_EQ(first.color.a, 0.5f);
    PaintColor at;
    context.getColor(0, at);
    EXPECT_FLOAT_EQ(at.r, 0.5f) << "getColor reads the premultiplied keys";

    // The swap setting is shared by all of PaintColor. It is on just for the rebuild and is put
    // back before any check, so other tests do not run with red and blue exchanged.
    PaintColor::SetColorSwizle(true);
    context.generateOpacityColorSequence();
    PaintColor::SetColorSwizle(false);
    const ColorSequenceIndex& swapped = context.m_colors.m_opacityKeys[0];
    // With the swap on, the colour passes through bytes, so it is no longer exact: 0.5 becomes 128
    // / 255 and 0.25 becomes 64 / 255.
    EXPECT_FLOAT_EQ(swapped.color.r, float(int(0.1f * 255 + 0.5f)) / 255) << "blue in red's place, in 8 bits";
    EXPECT_FLOAT_EQ(swapped.color.b, float(int(0.5f * 255 + 0.5f)) / 255);
    EXPECT_FLOAT_EQ(swapped.color.g, float(int(0.25f * 255 + 0.5f)) / 255);
    EXPECT_EQ(context.m_colors.m_opacityKeys.size(), 2) << "rebuilt, not appended to";
}

TEST(FillContextMask, RegionFollowsTheMaskImage)
{
    FillContext context;
    EXPECT_FALSE(context.isFillRegion(3, 3)) << "no mask";

    uint8_t zero = 0;
    qo::Reference<ilSmartImage> mask(new ilSmartImage(ilPixel(ilUChar, 1, &zero)));
    uint8_t inside = 200;
    // Sets x = 10 to 14 and y = 20 to 24. The points tested below show that a coordinate is cut
    // down to its pixel and not rounded: 14.5 is still pixel 14, inside, and 9.5 is pixel 9,
    // outside.
    mask->fillTile3D(10, 20, 0, 5, 5, 1, &inside, nullptr, nullptr);
    context.setMaskImage(mask.get());
    EXPECT_EQ(context.m_maskBounds, mask->getBounds());
    // No layer stack: the screen point is taken as it is.
    EXPECT_TRUE(context.isFillRegion(10.9f, 20.2f));
    EXPECT_TRUE(context.isFillRegion(14.5f, 24.5f));
    EXPECT_FALSE(context.isFillRegion(15.0f, 20.0f));
    EXPECT_FALSE(context.isFillRegion(9.5f, 20.0f));

    // From here no point counts as inside although m_maskImage is still set, so a non-null mask
    // image alone does not mean that there is a fill region.
    context.clearFillMask();
    EXPECT_FALSE(context.isFillRegion(12, 22));
    EXPECT_EQ(context.m_maskImage.get(), mask.get()) << "the mask stays";

    // The corner fields are inclusive: x from 4 over 10 pixels ends at 4 + 10 - 1 = 13, and y from
    // 5 over 20 ends at 24.
    context.setFillBounds(ilTile(4, 5, 0, 10, 20, 1));
    EXPECT_EQ(context.m_fillX0, 4);
    EXPECT_EQ(context.m_fillY0, 5);
    EXPECT_EQ(context.m_fillX1, 13);
    EXPECT_EQ(context.m_fillY1, 24);
}

} // namespace
