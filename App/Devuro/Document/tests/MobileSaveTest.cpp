// The native single-file format at the mobile sizes: the fitted, turned
// picture, the kept and the merged layers, and whose option a save uses.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "DocumentsOnDisk.h"
#include "ImageMagick.h"
#include "LayerTypes.h"
#include "PSDBlendMode.h"
#include "PaintManager.h"
#include "ReferenceBlender.h"
#include "TpDevuroDocument.h"
#include "ilSmartImage.h"
#include "qoPathText.h"

namespace {

// Saves small painted documents to disk and checks the result from two sides: through the
// document, still open or opened again, and through ImageMagick reading the file itself. The
// option number a document reports decides the form of its next save: 1 goes with 682 x 1024, 3
// with 1536 x 2048, 0 with 400 x 600, and 4 keeps the document's own size. A first saveAs here
// runs under option 4, so a mobile form needs the file opened again, or its size told to the
// document, before the next save.
qoString::IString wide(const std::string& text) { return qoOS::fromUTF8(text.c_str()); }

// Saved as the native variant at its own size, then opened again: a document
// of that file, whose option its size sets.
TpDevuroDocument& reopenedAsNative(DocumentsOnDisk& world, TpDevuroDocument& document, const std::string& path)
{
    chooseWriterFor(document, path);
    // EXPECT and not ASSERT: the fatal gtest macros return without a value, which a function
    // returning a reference cannot do. A failed save is therefore reported and the reopening is
    // still tried.
    EXPECT_TRUE(document.saveAs(wide(path)));
    bool opened = false;
    TpDevuroDocument& again = world.openDocument(path, opened);
    EXPECT_TRUE(opened);
    return again;
}

// Builds the value byte by byte, the first byte lowest, so that it compares with constants such as
// 0xff0000ff (opaque red) whatever the machine's byte order. Rows are taken as packed, width times
// 4 bytes with no padding, and x and y are not checked: callers must stay inside the image.
std::uint32_t imagePixel(ilVQMemoryImg& image, int x, int y)
{
    const unsigned char* p = image.getData() + (size_t(y) * size_t(image.getWidth()) + size_t(x)) * 4;
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

// A pixel of layer index (1 at the bottom) where it lies on the canvas.
std::uint32_t layerPixel(int stack, int index, int x, int y)
{
    void* handle = PaintCore.GetLayerHandle(index, stack, true);
    // The image is stored relative to its layer, and the layer relative to its stack, so both
    // offsets come off a canvas position before the tile is read.
    int offsetX = 0, offsetY = 0, stackX = 0, stackY = 0;
    ilSmartImage* image = PaintCore.GetRawLayerImage(offsetX, offsetY, handle, stack);
    PaintCore.GetLayerStackOffset(stackX, stackY, stack);
    // Stays 0, fully transparent, when the layer has no image, so a comparison with a painted
    // colour fails instead of the test crashing.
    std::uint32_t pixel = 0;
    if (image)
        image->getSubTile3D(x - offsetX - stackX, y - offsetY - stackY, 0, 1, 1, 1, &pixel,
                            x - offsetX - stackX, y - offsetY - stackY, 0, 1, 1, 1, nullptr);
    return pixel;
}

// Compares the four channels one by one, alpha included, so a difference cannot carry into the
// next byte. With tolerance 8, 0xff0000ff matches 0xff0800ff but not 0xff0900ff. The casts to int
// keep a negative difference negative for std::abs.
bool near(std::uint32_t a, std::uint32_t b, int tolerance)
{
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)) > tolerance)
            return false;
    return true;
}

// Covers 1000 x 500 pixels of a 2000 x 1000 canvas and leaves the rest transparent. An off-centre
// patch makes a wrong turn or a mirrored picture show up in the probes.
unsigned topLeftQuarterRed(int x, int y) { return x < 1000 && y < 500 ? 0xff0000ffu : 0u; }

TEST(MobileSave, ALandscapeCanvasIsTurnedAndFittedIntoThePortraitSize)
{
    DocumentsOnDisk world;
    TpDevuroDocument& document = newCanvas(world, 2000, 1000);
    addPaintedLayer(document.GetLayerStackHandle(), "Corner", &topLeftQuarterRed);
    world.composite();
    const std::string path = world.file("wide.ikz");
    chooseWriterFor(document, path);
    ASSERT_TRUE(document.saveAs(wide(path)));
    EXPECT_EQ(document.readSaveForiOSType(), 4) << "a new document keeps its own size";
    EXPECT_EQ(magick::identify("psd:" + path, "%wx%h"), "2000x1000");

    // The canvas view tells the document the size of its own file's canvas.
    document.setSizeOptionForiOSCompatibleFile(682, 1024);
    // From here on the same document, still 2000 x 1000 in memory, is saved in the fitted form.
    ASSERT_EQ(document.readSaveForiOSType(), 1);
    ASSERT_TRUE(document.save(TpDevuroDocument::kSaveInPlace, false));
    ilVQMemoryImg* composite = document.mobileCompositeImage();
    ASSERT_NE(composite, nullptr);
    // Fatal checks, because imagePixel below trusts these sizes when it works out an address.
    ASSERT_EQ(composite->getWidth(), 682);
    ASSERT_EQ(composite->getHeight(), 1024);
    // Scale 0.512: the picture is 512 x 1024 at x 85 over the white
    // background, the rest transparent.  Rows count from the bottom, so the
    // painted quarter is the canvas's bottom left as seen; turned a quarter
    // left, it lies at the picture's bottom right.
    const struct
    {
        // Positions lie a little off the edges, where scaling may mix colours. The picture covers
        // x 85 to 596, as (682 - 512) / 2 = 85, and red begins at 85 + 256 = 341 and ends at row
        // 512, so 330 is white, 352 is red and 352, 768 is white again.
        int x, y;
        std::uint32_t pixel; // 0: transparent
    } probes[] = {{84, 256, 0u},           {86, 256, 0xffffffffu},  {330, 256, 0xffffffffu},
                  {352, 256, 0xff0000ffu}, {590, 256, 0xff0000ffu}, {352, 768, 0xffffffffu},
                  {600, 256, 0u},          {300, 1000, 0xffffffffu}};
    for (const auto& p : probes) {
        const std::uint32_t pixel = imagePixel(*composite, p.x, p.y);
        // For a transparent probe the alpha byte alone counts; the colour bytes under zero alpha
        // may hold anything.
        if (p.pixel == 0)
            EXPECT_EQ(pixel >> 24, 0u) << "at " << p.x << ", " << p.y << ": " << std::hex << pixel;
        else
            EXPECT_TRUE(near(pixel, p.pixel, 8)) << "at " << p.x << ", " << p.y << ": " << std::hex << pixel;
    }
    // The file as a viewer shows it, rows from the top.
    EXPECT_EQ(magick::identify("psd:" + path, "%[pixel:p{400,800}]"), "srgb(255,0,0)");
    // Row 200 from the top is row 823 from the bottom, in the white upper half; row 800 above is
    // row 223, in the red part.
    EXPECT_EQ(magick::identify("psd:" + path, "%[pixel:p{400,200}]"), "srgb(255,255,255)");
    EXPECT_EQ(magick::identify("psd:" + path, "%wx%h"), "682x1024");
}

// Nine layers, each one colour all over: the bottom three kept, the other six
// of several modes and opacities, one hidden.
struct LayerRecipe
{
    // Alpha is in the top byte. No colour byte in the table is larger than its alpha, so each
    // value can stand as a premultiplied pixel.
    std::uint32_t pixel;
    PSDBlendMode mode;
    float opacity;
    bool visible;
};
// Entry i describes layer i + 1, since layers count from 1. The hidden entry is opaque green in
// normal mode: merged by mistake, it would cover what lies below it and change the result plainly.
const LayerRecipe kNineLayers[] = {
    {0u, kPSDBlendNormal, 1.0f, true}, // the new canvas's own layer
    {0xff2040c0u, kPSDBlendNormal, 1.0f, true},
    {0x80404000u, kPSDBlendMultiply, 0.5f, true},
    {0xff808080u, kPSDBlendNormal, 1.0f, true},
    {0xc0c00000u, kPSDBlendMultiply, 0.7f, true},
    {0xff00ff00u, kPSDBlendNormal, 1.0f, false},
    {0x60205030u, kPSDBlendScreen, 0.8f, true},
    {0xff102030u, kPSDBlendNormal, 0.3f, true},
    {0xa0002090u, kPSDBlendScreen, 1.0f, true},
};

// The painter is handed over as a plain function taking a position, so the colour has to reach it
// through this variable, set before each addPaintedLayer call.
std::uint32_t sCurrentPixel;
unsigned currentPixel(int, int) { return sCurrentPixel; }

TEST(MobileSave, LayersBeyondTheKeptOnesMergeWithTheirModesIntoOneNormalLayer)
{
    DocumentsOnDisk world;
    TpDevuroDocument& made = newCanvas(world, 1536, 2048);
    int stack = made.GetLayerStackHandle();
    for (int i = 1; i < 9; ++i) {
        sCurrentPixel = kNineLayers[i].pixel;
        void* handle = addPaintedLayer(stack, ("Layer " + std::to_string(i + 1)).c_str(), &currentPixel);
        // Blend mode is set by handle, but opacity and visibility by index, so the index is looked
        // up first.
        int layer = -1, owner = -1;
        PaintCore.GetLayerFromHandle(handle, layer, owner);
        PaintCore.SetLayerBlendMode(kNineLayers[i].mode, handle, stack);
        PaintCore.SetLayerOpacity(kNineLayers[i].opacity, layer, stack);
        PaintCore.SetLayerActive(kNineLayers[i].visible, layer, stack, kLayerActiveUser);
    }
    // The top layer is locked so that the merged layer can be seen to take over its lock along
    // with its name.
    PaintCore.SetLayerLocked(true, 9, stack);
    world.composite();
    const std::string path = world.file("tablet.ikz");
    // The first save keeps all nine layers, as the count below confirms; the merging happens in
    // the second save, once the reopened document has option 3.
    TpDevuroDocument& document = reopenedAsNative(world, made, path);
    ASSERT_EQ(document.readSaveForiOSType(), 3) << "the file's own size is a mobile size";
    ASSERT_EQ(PaintCore.GetLayerCount(document.GetLayerStackHandle(), true), 9);
    ASSERT_TRUE(document.save(TpDevuroDocument::kSaveInPlace, false));

    bool opened = false;
    TpDevuroDocument& saved = world.openDocument(path, opened);
    ASSERT_TRUE(opened);
    stack = saved.GetLayerStackHandle();
    ASSERT_EQ(PaintCore.GetLayerCount(stack, true), 4);
    // Layer 1 is left out: it is the canvas's own, and its name was not set here.
    for (int index = 2; index <= 3; ++index) {
        SCOPED_TRACE(index);
        EXPECT_STREQ(PaintCore.GetLayerName(index, stack).asUTF8(), ("Layer " + std::to_string(index)).c_str());
        EXPECT_EQ(int(PaintCore.GetLayerBlendMode(PaintCore.GetLayerHandle(index, stack, true), stack)),
                  int(kNineLayers[index - 1].mode));
        EXPECT_NEAR(PaintCore.GetLayerOpacity(index, stack), kNineLayers[index - 1].opacity, 0.01);
        EXPECT_TRUE(near(layerPixel(stack, index, 700, 900), kNineLayers[index - 1].pixel, 1));
    }
    EXPECT_STREQ(PaintCore.GetLayerName(4, stack).asUTF8(), "Layer 9");
    EXPECT_EQ(int(PaintCore.GetLayerBlendMode(PaintCore.GetLayerHandle(4, stack, true), stack)), int(kPSDBlendNormal));
    // The single opacities are already worked into the merged pixels, so the layer itself must be
    // at full opacity or they would count twice.
    EXPECT_NEAR(PaintCore.GetLayerOpacity(4, stack), 1.0, 0.001);
    EXPECT_TRUE(PaintCore.isLayerActive(4, stack, nullptr));
    EXPECT_TRUE(PaintCore.isLayerLocked(4, stack));

    // Starts from transparent, not from the kept layers, because the merged layer holds the six
    // upper ones by themselves. They are blended from the bottom up, entries 3 to 8, and the
    // hidden one is skipped.
    std::uint32_t expected = 0;
    for (int i = 3; i < 9; ++i)
        if (kNineLayers[i].visible)
            expected = ReferenceBlender::blendPixel(npc::BlendMode(kNineLayers[i].mode), kNineLayers[i].pixel,
                                                    expected, kNineLayers[i].opacity);
    // The two opposite corners, 1535 and 2047 being the last column and row, show that the merged
    // layer reaches across the whole canvas.
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{700, 900}, std::pair{1535, 2047}})
        EXPECT_TRUE(near(layerPixel(stack, 4, x, y), expected, 2))
            << "at " << x << ", " << y << ": " << std::hex << layerPixel(stack, 4, x, y) << " for " << expected;
}

TEST(MobileSave, TheOptionFollowsEachDocumentsOwnFile)
{
    DocumentsOnDisk world;
    const struct
    {
        const char* name;
        const char* file;
        int width, height;
        // Expected after reopening. The first three cases differ in one thing at a time: turning
        // the size or changing the format is enough to fall back to 4.
        int option;
    } cases[] = {
        {"a mobile size in the native variant", "phone.ikz", 682, 1024, 1},
        {"the same size turned", "turned.ikz", 1024, 682, 4},
        {"a mobile size in PSD", "phone.psd", 682, 1024, 4},
        {"the smallest mobile size", "small.ikz", 400, 600, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TpDevuroDocument& made = newCanvas(world, c.width, c.height);
        EXPECT_EQ(made.readSaveForiOSType(), 4);
        const std::string path = world.file(c.file);
        chooseWriterFor(made, path);
        ASSERT_TRUE(made.saveAs(wide(path)));
        bool opened = false;
        TpDevuroDocument& document = world.openDocument(path, opened);
        ASSERT_TRUE(opened);
        EXPECT_EQ(document.readSaveForiOSType(), c.option);
    }

    // Opened last, a file at a mobile size does not shrink another document
    // saved in that format.
    bool opened = false;
    EXPECT_EQ(world.openDocument(world.file("phone.ikz"), opened).readSaveForiOSType(), 1);
    // Created while the 682 x 1024 file is open with option 1; a setting shared between documents
    // would shrink this one. With option 4 there is no fitted picture, hence the null composite.
    TpDevuroDocument& large = newCanvas(world, 800, 1200);
    const std::string path = world.file("large.ikz");
    chooseWriterFor(large, path);
    ASSERT_TRUE(large.saveAs(wide(path)));
    EXPECT_EQ(large.mobileCompositeImage(), nullptr);
    EXPECT_EQ(magick::identify("psd:" + path, "%wx%h"), "800x1200");
}

} // namespace
