/*
 * Saves layer stacks through qoPsdFileIO and qoIkzFileIO and checks what comes back, both through
 * the program's own readers and through ImageMagick. The fixture owns a small 9 x 7 engine and a
 * folder, and its prepare() fills the context that both saving and opening need. A test usually
 * builds layers, saves in an inner scope, then opens the same path with a second context into the
 * same stack and inspects that stack. Pixels in memory are premultiplied with the bottom row
 * first, so comparisons with outside tools go through straightTopDown(), while comparisons between
 * layers use the bytes directly.
 */
#include "qoPsdFileIO.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "FaultyOutput.h"
#include "HeadlessEngine.h"
#include "ImageMagick.h"
#include "Layer.h"
#include "LayerGroup.h"
#include "LayerImages.h"
#include "LayerStack.h"
#include "PSDFile.h"
#include "ilVQMemoryImg.h"
#include "qoFileIOContext.h"
#include "qoFileMetadata.h"
#include "qoIkzFileIO.h"
#include "qoPathText.h"

using namespace brvk::libPSD;

namespace {

// An odd width and height that differ from each other let swapped axes and flipped rows show up in
// the pixel comparisons.
constexpr int kWidth = 9;
constexpr int kHeight = 7;

// A premultiplied image whose pixels differ by place (rows bottom-up).
qo::Reference<ilVQMemoryImg> pattern(int seed, int alphaStep = 37)
{
    qo::Reference<ilVQMemoryImg> image(new ilVQMemoryImg(ilSize(kWidth, kHeight, 1, 4), ilUChar, ilInterleaved));
    unsigned char* p = image->getData();
    for (int i = 0; i < kWidth * kHeight; ++i) {
        // A step of 255 acts as -1 modulo 256, so it does not mean opaque: pattern(2, 255) starts
        // at alpha 22, reaches 0 at pixel 22 and goes on from 255 at pixel 23. The default 37
        // scatters alpha instead.
        const int a = (i * alphaStep + seed * 11) % 256;
        // Taking each colour modulo a + 1 keeps it at or below alpha, as premultiplied data
        // requires, and gives 0 where alpha is 0. Pixel 0 of pattern(1) has alpha 11 and colours 1
        // % 12 = 1, 3 % 12 = 3 and 5 % 12 = 5.
        p[4 * i + 0] = (unsigned char)((i * 13 + seed) % (a + 1));
        p[4 * i + 1] = (unsigned char)((i * 7 + seed * 3) % (a + 1));
        p[4 * i + 2] = (unsigned char)((i * 29 + 5) % (a + 1));
        p[4 * i + 3] = (unsigned char)a;
    }
    return image;
}

// The layer's pixels over the canvas (rows bottom-up).
magick::Pixels pixelsOf(Layer* layer)
{
    qo::Reference<ilVQMemoryImg> canvas(new ilVQMemoryImg(ilSize(kWidth, kHeight, 1, 4), ilUChar, ilInterleaved));
    // A layer may have no image, so the pointer is tested first. Copying to a full-size canvas
    // gives the same byte count whatever the extent of the layer's own image, which lets two
    // results be compared by index.
    if (ilImage* image = layer->GetImage())
        canvas->copyTile3D(0, 0, 0, kWidth, kHeight, 1, image, 0, 0, 0, nullptr, 1);
    const unsigned char* p = canvas->getData();
    return magick::Pixels(p, p + kWidth * kHeight * 4);
}

// Works only for images with four bytes per pixel, since the byte count is width x height x 4.
magick::Pixels pixelsOf(ilVQMemoryImg* image)
{
    const unsigned char* p = image->getData();
    return magick::Pixels(p, p + size_t(image->getWidth()) * size_t(image->getHeight()) * 4);
}

int largestDifference(const magick::Pixels& a, const magick::Pixels& b)
{
    // 256 is more than two bytes can differ by, so a size mismatch fails whatever tolerance the
    // caller allows.
    if (a.size() != b.size())
        return 256;
    int worst = 0;
    for (size_t i = 0; i < a.size(); ++i)
        worst = std::max(worst, std::abs(int(a[i]) - int(b[i])));
    return worst;
}

// Straight pixels, top row first, of a premultiplied bottom-up image.
magick::Pixels straightTopDown(const magick::Pixels& bottomUp)
{
    magick::Pixels out(bottomUp.size());
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // Rows are mirrored here: output row 0 reads input row kHeight - 1, which is 6.
            const unsigned char* s = &bottomUp[size_t(4 * ((kHeight - 1 - y) * kWidth + x))];
            unsigned char* d = &out[size_t(4 * (y * kWidth + x))];
            const unsigned a = s[3];
            // Divides by alpha with rounding to nearest: colour 64 at alpha 128 gives (64 * 255 +
            // 64) / 128 = 128. Alpha 0 is handled apart because it would divide by zero, alpha 255
            // leaves the byte as it is, and the limit of 255 catches a colour above its alpha,
            // which would not fit a byte.
            for (int c = 0; c < 3; ++c)
                d[c] = a == 0 ? 0 : a == 255 ? s[c] : (unsigned char)std::min(255u, (s[c] * 255u + a / 2) / a);
            d[3] = (unsigned char)a;
        }
    return out;
}

class PsdRoundTrip : public ::testing::Test
{
protected:
    // Starts from a stack without layers, so that the indices and counts in a test refer only to
    // what it added or opened.
    void SetUp() override { m_engine.layerStack()->DeleteAllLayers(); }

    std::string path(const char* name) const { return m_folder.file(name); }

    // Used before saving and before opening alike. The context names the stack of m_engine, so an
    // open writes its layers into the very stack the test inspects.
    void prepare(qoFileIOContext& context, const std::string& file)
    {
        context.m_filename = qoOS::Filename(qoOS::fromUTF8(file.c_str()));
        context.m_layerStack = m_engine.stack();
        context.m_fileType = "PSD";
        // This is the composite a save writes beside the layers. It is unrelated to the layers'
        // pixels, so a reader that mixed up the two would be noticed. Alpha runs from 65 down to 3
        // here, so no pixel is opaque or empty.
        context.m_image = pattern(99, 255);
    }

    // Indices start at 1, so the layer added first is layerAt(1). Passing true counts layers
    // inside groups as well.
    Layer* layerAt(int index) { return m_engine.layerStack()->GetLayerFromIndex(index, true); }

    HeadlessEngine m_engine{kWidth, kHeight};
    TestFolder m_folder;
};

TEST_F(PsdRoundTrip, LayersNamesPixelsAndOutsideReader)
{
    std::vector<qo::Reference<ilVQMemoryImg>> images = {pattern(1), pattern(2, 255), pattern(3, 91)};
    // The last name ends in a two-byte UTF-8 character, so a name cut down to ASCII on the way
    // would not compare equal.
    const char* names[] = {"abc", "Second layer", "dritte Ebene \xc3\xa4"};
    for (int i = 0; i < 3; ++i)
        m_engine.addLayer(names[i], images[size_t(i)].get());
    const std::string file = path("layers.psd");
    {
        qoFileIOContext context;
        prepare(context, file);
        qoPsdFileIO psd;
        ASSERT_TRUE(psd.save(context));
    }

    // The outside reader sees the composite and the three layers.
    std::string out;
    // The doubled backslash hands identify the two characters of a newline escape, which it
    // expands itself, giving one line per image in the file.
    ASSERT_EQ(runProgram({"identify", "-format", "%w %h %X %Y\\n", file}, &out), 0);
    std::istringstream lines(out);
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        EXPECT_EQ(line.substr(0, 4), "9 7 ") << line;
        ++count;
    }
    EXPECT_EQ(count, 4);
    for (int i = 0; i < 3; ++i) {
        std::string bytes;
        // Image 0 is the composite, so layer i is image i + 1. The depth is forced to 8 bits
        // because this ImageMagick build works with 16 bits per channel and the comparison is byte
        // by byte.
        ASSERT_EQ(runProgram({"convert-im6.q16", file + "[" + std::to_string(i + 1) + "]", "-depth", "8", "rgba:-"},
                             &bytes),
                  0);
        const magick::Pixels theirs(bytes.begin(), bytes.end());
        const magick::Pixels ours = straightTopDown(pixelsOf(images[size_t(i)].get()));
        // Colour where alpha is 0 carries nothing; compare the rest.
        int worst = 0;
        // Must hold before the loop below, which indexes both arrays by the size of ours.
        ASSERT_EQ(theirs.size(), ours.size()) << i;
        for (size_t k = 0; k < ours.size(); k += 4)
            for (int c = 0; c < 4; ++c)
                if (ours[k + 3] != 0 || c == 3)
                    worst = std::max(worst, std::abs(int(ours[k + size_t(c)]) - int(theirs[k + size_t(c)])));
        EXPECT_LE(worst, 1) << names[i];
    }
    {
        // The composite carries the image's colour bytes and no alpha.
        const magick::Pixels composite = magick::rgba(file);
        // The same arguments as in prepare(), so this rebuilds the image that was saved as the
        // composite.
        qo::Reference<ilVQMemoryImg> image = pattern(99, 255);
        magick::Pixels expected = magick::topDown(image.get());
        for (size_t k = 3; k < expected.size(); k += 4)
            expected[k] = 255;
        EXPECT_LE(largestDifference(composite, expected), 1);
    }

    // Our reader gives the layers back.
    qoFileIOContext context;
    prepare(context, file);
    qoPsdFileIO psd;
    ASSERT_TRUE(psd.open(context));
    EXPECT_EQ(context.m_size.x, kWidth);
    EXPECT_EQ(context.m_size.y, kHeight);
    // The stack was not cleared after the save, so 3 rather than 6 also shows that opening
    // replaces the layers instead of adding to them.
    ASSERT_EQ(m_engine.layerStack()->GetLayerCount(true), 3);
    for (int i = 0; i < 3; ++i) {
        Layer* layer = layerAt(i + 1);
        EXPECT_STREQ(layer->GetLayerName().asUTF8(), names[i]);
        // The file holds straight colour while the layer is premultiplied, so each value is
        // divided by alpha and multiplied back. A tolerance of 1 leaves room for that rounding.
        EXPECT_LE(largestDifference(pixelsOf(layer), pixelsOf(images[size_t(i)].get())), 1) << names[i];
    }

    qoFileMetadata metadata;
    ASSERT_TRUE(qoPsdFileIO::getFileMetadata(context.m_filename, metadata));
    EXPECT_EQ(metadata.m_layerCount, 3);
    // The counts are indexed by blend mode number. No mode was set on the three layers, and they
    // all count under 0.
    EXPECT_EQ(metadata.m_blendModeCounts[0], 3);
}

// A disk that fails or fills half-way through a save leaves the previous
// file as it was and no temporary file, and the save answers false.
TEST_F(PsdRoundTrip, AFailedSaveLeavesThePreviousFile)
{
    const qo::Reference<ilVQMemoryImg> image = pattern(1);
    m_engine.addLayer("only", image.get());
    struct Case
    {
        const char* name;
        // Both formats are wrapped in one signature, so the same check runs over each without
        // knowing the class behind it.
        std::function<bool(qoFileIOContext&)> save;
    };
    const Case cases[] = {
        {"doc.psd", [](qoFileIOContext& context) { return qoPsdFileIO().save(context); }},
        {"doc.ikz", [](qoFileIOContext& context) { return qoIkzFileIO().save(context); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The save is handed over as a function that builds its own context on each call, so
        // nothing left in a context by one attempt reaches the next. Its return value is save()'s
        // own answer.
        expectFailedSavesLeaveThePreviousFiles(m_folder.path(), [&] {
            qoFileIOContext context;
            prepare(context, path(c.name));
            return c.save(context);
        });
    }
}

TEST_F(PsdRoundTrip, PropertiesAndGroups)
{
    void* group = m_engine.addGroup("folder");
    void* inner = m_engine.addLayer("inner", pattern(4).get(), group);
    LayerStack* stack = m_engine.layerStack();
    // A new top-level layer goes above the group, not into it.
    stack->SetCurrentLayer(stack->GetLayerIndex(group, true), false, false, true);
    void* top = m_engine.addLayer("top", pattern(5).get());
    stack->GetLayerFromHandle(group)->SetLayerBlendMode(kPSDBlendPassThrough);
    LayerGroup::As_LayerGroup(stack->GetLayerFromHandle(group))->SetCollapsed(true);
    Layer* topLayer = stack->GetLayerFromHandle(top);
    // Sets the user's visibility flag off. It is checked twice below, as IsActive() on the layer
    // and as m_hasHiddenLayers in the summary.
    topLayer->SetActive(false, kLayerActiveUser);
    topLayer->SetOpacity(0.5f);
    topLayer->SetLayerColorLabel(3);
    topLayer->SetLocked(true, true);
    // The lock goes on the layer inside the group, so the summary has to look below the top level
    // to report alpha-locked layers.
    stack->GetLayerFromHandle(inner)->SetChannelLock(1);
    const std::string file = path("groups.psd");
    {
        qoFileIOContext context;
        prepare(context, file);
        ASSERT_TRUE(qoPsdFileIO().save(context));
    }
    qoFileIOContext context;
    prepare(context, file);
    ASSERT_TRUE(qoPsdFileIO().open(context));
    // With false only the top level is counted, folder and top. With true the layer inside the
    // folder is counted too, which makes 3.
    ASSERT_EQ(stack->GetLayerCount(false), 2);
    ASSERT_EQ(stack->GetLayerCount(true), 3);
    // Layers are fetched again by position, lowest first, because opening has replaced the stack's
    // contents. The handles taken before the save are not used from here on.
    Layer* folder = stack->GetLayerFromIndex(1, false);
    LayerGroup* asGroup = LayerGroup::As_LayerGroup(folder);
    ASSERT_TRUE(asGroup);
    EXPECT_STREQ(folder->GetLayerName().asUTF8(), "folder");
    EXPECT_TRUE(asGroup->IsCollapsed());
    EXPECT_EQ(folder->GetLayerBlendMode(), kPSDBlendPassThrough);
    ASSERT_TRUE(asGroup->GetFirstChild());
    EXPECT_STREQ(asGroup->GetFirstChild()->GetLayerName().asUTF8(), "inner");
    EXPECT_EQ(asGroup->GetFirstChild()->GetChannelLock(), 1u);
    Layer* back = stack->GetLayerFromIndex(2, false);
    EXPECT_STREQ(back->GetLayerName().asUTF8(), "top");
    EXPECT_FALSE(back->IsActive());
    // Opacity is kept as one byte and cut down, not rounded: 0.5 * 255 = 127.5 becomes 127, which
    // reads back as about 0.498.
    EXPECT_NEAR(back->GetOpacity(), 127.0f / 255.0f, 1e-6);
    EXPECT_EQ(back->GetLayerColorLabel(), 3u);
    EXPECT_TRUE(back->IsLocked());

    qoFileMetadata metadata;
    ASSERT_TRUE(qoPsdFileIO::getFileMetadata(context.m_filename, metadata));
    EXPECT_EQ(metadata.m_groupCount, 1);
    EXPECT_TRUE(metadata.m_hasHiddenLayers);
    EXPECT_TRUE(metadata.m_hasLockedLayers);
    EXPECT_TRUE(metadata.m_hasAlphaLockedLayers);
}

TEST_F(PsdRoundTrip, BlendModesOfAllLayerModes)
{
    struct Case { int mode; int back; };
    std::vector<Case> cases;
    // Covers the mode numbers 0 to 23. Glow and soft glow are expected back as mode 0, every other
    // one as itself.
    for (int mode = 0; mode <= 23; ++mode)
        cases.push_back({mode, mode == kPSDBlendGlow || mode == kPSDBlendSoftGlow ? 0 : mode});
    for (const Case& c : cases)
        m_engine.addLayer(("m" + std::to_string(c.mode)).c_str());
    LayerStack* stack = m_engine.layerStack();
    // Relies on each new layer going on top of the one before, so that cases[i] belongs to index i
    // + 1. The loop after opening pairs them in the same way.
    for (size_t i = 0; i < cases.size(); ++i)
        stack->GetLayerFromIndex(int(i) + 1, true)->SetLayerBlendMode(::PSDBlendMode(cases[i].mode));
    const std::string file = path("modes.psd");
    {
        qoFileIOContext context;
        prepare(context, file);
        ASSERT_TRUE(qoPsdFileIO().save(context));
    }
    qoFileIOContext context;
    prepare(context, file);
    ASSERT_TRUE(qoPsdFileIO().open(context));
    for (size_t i = 0; i < cases.size(); ++i) {
        Layer* layer = stack->GetLayerFromIndex(int(i) + 1, true);
        ASSERT_TRUE(layer);
        EXPECT_EQ(int(layer->GetLayerBlendMode()), cases[i].back) << "mode " << cases[i].mode;
    }
}

TEST_F(PsdRoundTrip, NativeVariantKeepsColourOfPartlyTransparentPixels)
{
    qo::Reference<ilVQMemoryImg> image(new ilVQMemoryImg(ilSize(kWidth, kHeight, 1, 4), ilUChar, ilInterleaved));
    unsigned char* p = image->getData();
    for (int i = 0; i < kWidth * kHeight; ++i) {
        // Every pixel is the same, so checking the first one after opening is enough. Colour stays
        // at or below alpha, which keeps the data valid as premultiplied.
        p[4 * i] = 128;
        p[4 * i + 1] = 100;
        p[4 * i + 2] = 50;
        p[4 * i + 3] = 128;
    }
    m_engine.layerStack()->DeleteAllLayers();
    m_engine.addLayer("straight", image.get());
    const std::string file = path("native.ikz");
    {
        qoFileIOContext context;
        prepare(context, file);
        ASSERT_TRUE(qoIkzFileIO().save(context));
    }
    struct Case { const char* name; bool native; unsigned char r, g, b; };
    // One file is opened by both readers. The native one takes the stored colour as premultiplied
    // and returns it unchanged; the PSD one takes it as straight and multiplies by alpha: 128 *
    // 128 / 255 is about 64, 100 gives 50 and 50 gives 25.
    for (const Case& c : {Case{"native", true, 128, 100, 50}, Case{"as PSD", false, 64, 50, 25}}) {
        qoFileIOContext context;
        prepare(context, file);
        ASSERT_TRUE(c.native ? qoIkzFileIO().open(context) : qoPsdFileIO().open(context)) << c.name;
        const magick::Pixels pixels = pixelsOf(layerAt(1));
        EXPECT_EQ(pixels[0], c.r) << c.name;
        EXPECT_EQ(pixels[1], c.g) << c.name;
        EXPECT_EQ(pixels[2], c.b) << c.name;
        EXPECT_EQ(pixels[3], 128) << c.name;
    }
    // Although save() works when called directly, the format reports itself as not writable and
    // lists no extension to write.
    EXPECT_FALSE(qoIkzFileIO().canWrite());
    EXPECT_EQ(qoIkzFileIO().getWriteExtensions().size(), 0);
}

TEST_F(PsdRoundTrip, NativeVariantClampsColourAboveAlpha)
{
    qo::Reference<ilVQMemoryImg> image(new ilVQMemoryImg(ilSize(kWidth, kHeight, 1, 4), ilUChar, ilInterleaved));
    unsigned char* p = image->getData();
    for (int i = 0; i < kWidth * kHeight; ++i) {
        // 250 over an alpha of 40 cannot occur in premultiplied data. The native reader keeps
        // colours as stored, so it has to bring this one down to alpha itself.
        p[4 * i] = 250;
        p[4 * i + 3] = 40;
    }
    m_engine.layerStack()->DeleteAllLayers();
    m_engine.addLayer("damaged", image.get());
    const std::string file = path("damaged.ikz");
    {
        qoFileIOContext context;
        prepare(context, file);
        ASSERT_TRUE(qoIkzFileIO().save(context));
    }
    qoFileIOContext context;
    prepare(context, file);
    ASSERT_TRUE(qoIkzFileIO().open(context));
    const magick::Pixels pixels = pixelsOf(layerAt(1));
    for (size_t i = 0; i < pixels.size(); i += 4)
        ASSERT_LE(pixels[i], pixels[i + 3]);
}

TEST_F(PsdRoundTrip, ResolutionIsWrittenInFixedPoint)
{
    struct Case { const char* name; int unit; double resolution; int psdUnit; std::uint32_t fixed; };
    // The stored number is pixels per inch in 16.16 fixed point for either unit: 300 becomes 300 *
    // 65536, and 118.11 per centimetre times 2.54 is also about 300. The unit is recorded apart,
    // with 2 and 3 in the metadata becoming 1 and 2 in the PSD.
    const Case cases[] = {{"inch", 2, 300, 1, 300u * 65536u}, {"centimetre", 3, 118.11, 2, 19660536u}};
    m_engine.addLayer("one");
    for (const Case& c : cases) {
        const std::string file = path("resolution.psd");
        qoFileMetadata metadata;
        metadata.m_resolutionUnit = c.unit;
        metadata.m_xResolution = metadata.m_yResolution = c.resolution;
        qoFileIOContext context;
        prepare(context, file);
        // The context only points at the metadata, which is declared before it and so outlives it.
        context.m_metadata = &metadata;
        ASSERT_TRUE(qoPsdFileIO().save(context)) << c.name;
        PSDFile* psd = PSDOpen(file.c_str(), false);
        ASSERT_EQ(PSDGetLastError(psd), 0) << c.name;
        ASSERT_TRUE(psd->meta().resolution) << c.name;
        EXPECT_EQ(psd->meta().resolution->hResUnit, c.psdUnit) << c.name;
        // The tolerance is 0.01 pixel per inch in fixed point, about 655 units, enough for the
        // conversion from centimetres.
        EXPECT_NEAR(double(psd->meta().resolution->hRes), double(c.fixed), 65536.0 * 0.01) << c.name;
        EXPECT_EQ(psd->meta().resolution->hRes, psd->meta().resolution->vRes) << c.name;
        ASSERT_TRUE(psd->meta().versionInfo) << c.name;
        EXPECT_EQ(psd->meta().versionInfo->hasRealMergedData, 1) << c.name;
        EXPECT_TRUE(psd->meta().IsWrittenByUs()) << c.name;
        PSDClose(psd);
    }
}

} // namespace
