/*
 * Checks what the image base classes do on their own, using small stub images beside real memory
 * and constant ones. The stubs fill in the pure virtual calls, so that attribute rules, the
 * derived fill and the buffered copy can be reached without pixel storage. Changes take effect
 * lazily: configure() leaves a change pending, and the next checked getter runs reset() before it
 * answers. Later tests take their expected values from the makeGradient formula and link memory
 * images through their seeds, watching reference counts and merged pixels.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ilConstImg.h"
#include "ilImageTestSupport.h"
#include "ilMemoryImg.h"
#include "qoReference.h"

namespace {

// A plain image over nothing: its pixels read as zeros and writes are refused.
// Lets tests reach the base class's behaviour directly.
class PlainImage : public ilZUZImage {
public:
    // Attributes named in withdrawn lose their permission bit, so their setters must answer
    // ilNOT_ALLOWED.
    explicit PlainImage(uint32_t withdrawn = 0) { m_allowed &= ~withdrawn; }
    ilStatus getSubTile3D(int, int, int, int, int, int, void*, int, int, int, int, int, int,
                          const ilConfig*) override
    {
        return resetCheck();
    }
    ilStatus setSubTile3D(int, int, int, int, int, int, const void*, int, int, int, int, int, int,
                          const ilConfig*) override
    {
        return ilNOT_ALLOWED;
    }
    ilStatus MergeChangesIntoSeed() override { return ilOKAY; }

    // Configures the image as a concrete class's reset would, without marking
    // anything as set.
    void configure(ilType type, int nchans, const ilPixel& fill)
    {
        // The fields are written directly because the setters would check the allowed mask and
        // mark the attributes as set.
        m_type = type;
        m_order = ilInterleaved;
        m_size.c = nchans;
        m_fill = fill;
        // Leaves a reset pending, so that the next getter derives the remaining attributes from
        // these fields.
        setAltered(ilAttrContents);
    }
    void reset() override
    {
        // The value range has to be known by the time a fill without channels is derived from the
        // minimum.
        initColorModel(0);
        initMinMax(0);
        ilImage::reset();
    }
};

// A plain image that keeps the bytes written into it.
class RecordingImage : public PlainImage {
public:
    ilStatus setSubTile3D(int, int, int, int nx, int ny, int nz, const void* data, int, int, int, int, int, int,
                          const ilConfig* config) override
    {
        // A layout with a count of 0 stands for this image's own count, the case the buffered copy
        // test depends on.
        const int chans = config && config->nchans > 0 ? config->nchans : getNumChans();
        const uint8_t* bytes = static_cast<const uint8_t*>(data);
        // Takes the data as tightly packed, one byte per element, and ignores the buffer box; it
        // suits 8-bit copies whose buffer is exactly the tile. Each call replaces what the last
        // one recorded.
        m_written.assign(bytes, bytes + size_t(nx) * size_t(ny) * size_t(nz) * size_t(chans));
        return ilOKAY;
    }
    std::vector<uint8_t> m_written;
};

TEST(ilClassRegistry, DistancesNamesAndDescriptions)
{
    qo::Reference<ilImage> memory(new ilMemoryImg());
    qo::Reference<ilImage> constant(new ilConstImg());
    qo::Reference<ilImage> plain(new PlainImage());
    struct Case {
        const char* name;
        ilImage* image;
        const ilClassList* record;
        int distance;
    };
    // A distance counts records from the image's own, which is 1, up to the one asked for; 0 means
    // not derived. ilConstImg, ilImage, ilLink gives 1, 2, 3. ilZUZImage has no record and adds no
    // step.
    const Case cases[] = {
        {"constant from its own record", constant.get(), &ilConstImg::classList, 1},
        {"constant from ilImage", constant.get(), &ilImage::classList, 2},
        {"constant from ilLink", constant.get(), &ilLink::classList, 3},
        {"constant is no memory image", constant.get(), &ilMemoryImg::classList, 0},
        {"memory from its own record", memory.get(), &ilMemoryImg::classList, 1},
        {"memory from ilLink", memory.get(), &ilLink::classList, 3},
        {"seed-capable image answers as ilImage", plain.get(), &ilImage::classList, 1},
        {"null record", memory.get(), nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.distance, c.image->derivesFrom(c.record));
    }

    struct Naming {
        ilImage* image;
        std::string className, description;
        int classTag;
    };
    const Naming namings[] = {
        {memory.get(), "ilMemoryImg", "Memory", 1},
        {constant.get(), "ilConstImg", "Constant", 6},
        {plain.get(), "ilImage", "Image", 6},
    };
    for (const Naming& n : namings) {
        SCOPED_TRACE(n.className);
        EXPECT_EQ(n.className, n.image->getClassName(0));
        EXPECT_EQ(n.description, n.image->getDefaultDescription());
        EXPECT_EQ(n.classTag, n.image->getClassTag());
    }
    // The argument climbs that many records from the image's own: 2 reaches the root ilLink, and 3
    // runs past it and gives null.
    EXPECT_STREQ("ilLink", constant->getClassName(2));
    EXPECT_EQ(nullptr, constant->getClassName(3));
}

TEST(ilImage, AttributeSettersRespectTheAllowedMask)
{
    PlainImage plain;
    // The images in this test live on the stack. A count held here keeps a passing ref and unref
    // pair from bringing the count to zero.
    plain.ref();
    PlainImage noFill(ilAttrFill);
    noFill.ref();
    ilConstImg constant;
    constant.ref();

    EXPECT_EQ(ilNOT_ALLOWED, plain.setSize(3, 3)) << "a plain image has a fixed size";
    EXPECT_EQ(ilNOT_ALLOWED, noFill.setFill(NullPixel));

    EXPECT_EQ(1, constant.getWidth());
    EXPECT_EQ(1, constant.getHeight());
    EXPECT_EQ(ilOKAY, constant.setSize(1, 1));
    EXPECT_EQ(0u, constant.getPendingMask()) << "an unchanged size only marks as set";
    // Other attributes may be marked as set too, so only the width and height bits are compared.
    EXPECT_EQ(uint32_t(ilAttrWidth | ilAttrHeight), constant.getSetMask() & (ilAttrWidth | ilAttrHeight));

    EXPECT_EQ(ilOKAY, constant.setFill(constant.getFill()));
    EXPECT_EQ(0u, constant.getPendingMask()) << "an equal fill changes nothing";
    EXPECT_EQ(ilOKAY, constant.setFill(NullPixel));
    EXPECT_NE(0u, constant.getPendingMask());
}

TEST(ilImage, ResetDerivesTheFillFromWhatItHas)
{
    const uint8_t twoBytes[2] = {5, 6};
    const uint16_t wide[1] = {300};
    struct Case {
        const char* name;
        ilPixel fill;
        std::vector<double> expected; // in the image's type, 4 unsigned 8-bit channels
    };
    // A fill of (5, 6) grows to four channels by repeating the 6. The 16-bit 300 does not fit in 8
    // bits and keeps its low byte, 300 - 256 = 44, in every channel.
    const Case cases[] = {
        {"same type: last channel repeated", ilPixel(ilUChar, 2, twoBytes), {5, 6, 6, 6}},
        {"other type: rebuilt in the image's type", ilPixel(ilUShort, 1, wide), {44, 44, 44, 44}},
        {"no channels: the minimum pixel", ilPixel(ilNoType, 0), {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlainImage image;
        image.ref();
        image.configure(ilUChar, 4, c.fill);
        const ilPixel& fill = image.getFill();
        EXPECT_EQ(ilUChar, fill.getType());
        ASSERT_EQ(4, fill.getNumChans());
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(c.expected[k], fill.getElem(k)) << "channel " << k;
        EXPECT_EQ(0, image.getMinValue());
        EXPECT_EQ(255, image.getMaxValue());
    }
}

TEST(ilImage, ClipTile)
{
    qo::Reference<ilMemoryImg> image(new ilMemoryImg(ilSize(10, 8, 1, 1), ilUChar, ilInterleaved));
    struct Case {
        const char* name;
        ilTile box, expected;
        ilStatus status;
    };
    // Clipping on the left moves the origin and shortens the count: x -2 with 4 pixels becomes x 0
    // with 2. On the right only the count changes: 8 + 5 is cut at 10, leaving 2. A box starting
    // at 20 gets 10 - 20 = -10, so callers must take a count of zero or less as empty.
    const Case cases[] = {
        {"inside", {1, 1, 0, 3, 3, 1}, {1, 1, 0, 3, 3, 1}, ilOKAY},
        {"over the left edge", {-2, 0, 0, 4, 1, 1}, {0, 0, 0, 2, 1, 1}, ilTILE_CLIPPED},
        {"over the top and right", {8, 6, 0, 5, 5, 1}, {8, 6, 0, 2, 2, 1}, ilTILE_CLIPPED},
        {"wholly outside stays empty", {20, 0, 0, 5, 1, 1}, {20, 0, 0, -10, 1, 1}, ilTILE_CLIPPED},
        {"deeper than the image", {0, 0, 0, 1, 1, 3}, {0, 0, 0, 1, 1, 1}, ilTILE_CLIPPED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ilTile t = c.box;
        EXPECT_EQ(c.status, image->clipTile(t.x, t.y, t.z, t.nx, t.ny, t.nz, 0));
        EXPECT_EQ(c.expected, t);
    }
}

TEST(ilImage, InputsAreLimitedToTheInputSlots)
{
    qo::Reference<ilMemoryImg> source = makeGradient(2, 2);
    qo::Reference<ilMemoryImg> image(new ilMemoryImg(ilSize(2, 2, 1, 4), ilUChar, ilInterleaved));
    PlainImage plain;
    plain.ref();
    // A memory image has the single input slot 0, so the indexes on either side of it are refused.
    EXPECT_EQ(ilNO_SUCH_INPUT, image->setInput(source.get(), 1));
    EXPECT_EQ(ilNO_SUCH_INPUT, image->setInput(source.get(), -1));
    EXPECT_EQ(ilNO_SUCH_INPUT, plain.setInput(source.get(), 0)) << "a plain image takes no inputs";
    // The refused calls must leave the input count untouched.
    EXPECT_EQ(0, image->getNumInputs());
    EXPECT_EQ(ilOKAY, image->setInput(source.get(), 0));
    EXPECT_EQ(1, image->getNumInputs());
}

TEST(ilImage, TransposedSpaceExchangesWidthAndHeight)
{
    qo::Reference<ilMemoryImg> image(new ilMemoryImg(ilSize(10, 4, 1, 1), ilUChar, ilInterleaved));
    EXPECT_EQ(10, image->getWidth());
    // Only the coordinate space changes; the image made as 10 by 4 must then report 4 by 10.
    EXPECT_EQ(ilOKAY, image->setCoordSpace(ilLowerLeftTransposed));
    EXPECT_EQ(4, image->getWidth());
    EXPECT_EQ(10, image->getHeight());
    ilSize size;
    image->getSize(size, ilUpperLeft);
    EXPECT_EQ(4, size.x);
}

TEST(ilImage, CopyTile3DWithAChannelList)
{
    // Channel 3 of a 4-channel image into a 1-channel image, both ways.
    qo::Reference<ilMemoryImg> colour = makeGradient(4, 2);
    qo::Reference<ilMemoryImg> mask(new ilMemoryImg(ilSize(4, 2, 1, 1), ilUChar, ilInterleaved));
    const int alpha[1] = {3};
    // The list names channels of the other image. The last argument gives the direction: 1 copies
    // from colour into mask, 0 from mask into colour.
    EXPECT_EQ(ilOKAY, mask->copyTile3D(0, 0, 0, 4, 2, 1, colour.get(), 0, 0, 0, alpha, 1));
    ilPixel value(ilUChar, 1);
    mask->getPixel3D(2, 1, 0, value);
    // Channel 3 of the gradient holds 100 + y, so row 1 gives 101.
    EXPECT_EQ(101, value.getElem(0));

    const uint8_t seven = 7;
    mask->fillTile3D(0, 0, 0, 4, 2, 1, &seven, nullptr, nullptr);
    EXPECT_EQ(ilOKAY, mask->copyTile3D(0, 0, 0, 4, 2, 1, colour.get(), 0, 0, 0, alpha, 0));
    ilPixel px;
    px.set(ilNoType, 0);
    colour->getPixel3D(1, 1, 0, px);
    ASSERT_EQ(4, px.getNumChans()) << "an empty pixel takes the image's layout";
    // Pixel (1, 1) was (1, 1, 11, 101); the copy back may replace only channel 3, with the mask's
    // 7.
    EXPECT_EQ((std::vector<double>{1, 1, 11, 7}),
              (std::vector<double>{px.getElem(0), px.getElem(1), px.getElem(2), px.getElem(3)}));
}

TEST(ilImage, BufferedCopyCarriesThisImagesChannelCount)
{
    // A layout of 0 channels means this image's count; to other it would mean
    // other's four, which do not fit the copy's buffer.
    qo::Reference<RecordingImage> mask(new RecordingImage);
    mask->configure(ilUChar, 1, NullMaskPixel);
    qo::Reference<ilMemoryImg> colour = makeGradient(2, 1);
    const ilConfig layout(ilUChar, ilInterleaved, 0, nullptr, 0, ilSpaceOfImage, ilModelOneChannel);
    EXPECT_EQ(ilOKAY, mask->copyTileCfg(0, 0, 0, 2, 1, 1, colour.get(), 0, 0, 0, &layout, 1));
    // Two pixels of one channel make two bytes. The gradient's channel 0 holds x, hence 0 and 1.
    EXPECT_EQ((std::vector<uint8_t>{0, 1}), mask->m_written) << "channel 0 of both pixels";
}

TEST(ilZUZImage, SerialNumbersAndSeeds)
{
    // The counter is shared by all images in the process, so serial numbers are compared with its
    // value at the start.
    const int before = ilZUZImage::ZuzImgCounter_;
    qo::Reference<ilMemoryImg> a(new ilMemoryImg());
    qo::Reference<ilMemoryImg> b(new ilMemoryImg());
    EXPECT_EQ(before + 1, a->getSerialNumber());
    EXPECT_EQ(before + 2, b->getSerialNumber());

    qo::Reference<ilConstImg> constant(new ilConstImg());
    a->SetSeedImage(constant.get());
    EXPECT_EQ(nullptr, a->GetSeedImage()) << "a constant image cannot be a seed";
    a->SetSeedImage(b.get());
    EXPECT_EQ(b.get(), a->GetSeedImage());
    // One count belongs to the reference b and one to the image that uses it as seed.
    EXPECT_EQ(2, b->getRefCount());
    a->SetSeedImage(nullptr);
    EXPECT_EQ(b.get(), a->GetSeedImage()) << "null is ignored";
    // This resets the reference, not the image: the last count goes, and the image is destroyed.
    a.reset();
    EXPECT_EQ(1, b->getRefCount()) << "destruction releases the seed";
}

TEST(ilZUZImage, CollapseSeedMergesIntoTheGrandSeed)
{
    qo::Reference<ilMemoryImg> bottom = makeGradient(2, 1);
    // With follow 0 the input becomes the seed and its pixels are read at once, which gives the
    // chain top, middle, bottom.
    qo::Reference<ilMemoryImg> middle(new ilMemoryImg(bottom.get(), 0));
    qo::Reference<ilMemoryImg> top(new ilMemoryImg(middle.get(), 0));
    EXPECT_FALSE(middle->CollapseSeed()) << "its seed has no seed";

    const uint8_t red[4] = {200, 0, 0, 255};
    // Done after top has read its pixels, so the change is in middle alone until the collapse
    // merges it down.
    middle->fillTile3D(1, 0, 0, 1, 1, 1, red, nullptr, nullptr);
    EXPECT_TRUE(top->CollapseSeed());
    EXPECT_EQ(bottom.get(), top->GetSeedImage());
    ilPixel px;
    bottom->getPixel3D(1, 0, 0, px);
    EXPECT_EQ(200, px.getElem(0)) << "the middle image's change reached the bottom";
}

TEST(ilConfig, NullImageLeavesLayoutUnset)
{
    // The cast selects the constructor that takes an image, which must cope with having none to
    // ask.
    ilConfig config(static_cast<ilImage*>(nullptr));
    EXPECT_EQ(config.type, ilNoType);
    EXPECT_EQ(config.order, ilNoOrder);
    EXPECT_EQ(config.nchans, 0);
    EXPECT_EQ(config.chanList, nullptr);
}

} // namespace
