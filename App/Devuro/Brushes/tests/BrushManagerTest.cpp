// The brush manager's shelf of brushes made in code for tests, the shape
// image it makes from a colour texture and the renamed media parameters.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "BrushPreset.h"
#include "PaintColor.h"
#include "TpBrushManager.h"
#include "ilVQMemoryImg.h"

namespace {

TEST(BrushManager, HoldsThePencilAndTheHardEraser)
{
    // The manager is one shared object, so a test first puts back the built-in brushes; otherwise
    // a preset another test registered, such as 10001 further down, could still be on the shelf.
    TpBrushManager& brushes = TpBrushManager::theOne();
    brushes.resetForTests();
    const struct
    {
        unsigned id;
        const wchar_t* name;
        bool eraser;
    } builtIn[] = {{0, L"Pencil", false}, {10, L"Hard Eraser", true}};
    for (const auto& b : builtIn) {
        SCOPED_TRACE(b.id);
        ASSERT_TRUE(brushes.isValid(b.id));
        EXPECT_TRUE(brushes.findBrush(b.id));
        const qo::Reference<BrushPreset> preset = brushes.getPresetById(b.id);
        ASSERT_TRUE(preset);
        EXPECT_EQ(preset->getName(), qoString::IString(b.name));
        EXPECT_EQ(preset->isEraser(), b.eraser);
        EXPECT_FALSE(preset->useStrokeTimer()) << "replay does not run the engine's stroke timers";
    }
    // An unknown id has to be turned down by both calls: isValid says false and getPresetById
    // gives an empty reference rather than some default brush.
    for (unsigned id : {1u, 5u, 11u, 10000u}) {
        EXPECT_FALSE(brushes.isValid(id));
        EXPECT_FALSE(brushes.getPresetById(id));
    }
    EXPECT_EQ(brushes.getQuickBrushCount(), 2u);
    EXPECT_EQ(brushes.getQuickBrushId(0), 0u);
    EXPECT_EQ(brushes.getQuickBrushId(1), 10u);
    // Past the end the answer is 0, which is also the pencil's id. The result alone can't tell the
    // two apart, so a caller must keep its index below getQuickBrushCount.
    EXPECT_EQ(brushes.getQuickBrushId(2), 0u) << "past the set";
    EXPECT_FALSE(brushes.loadIcon(0, false, true, PaintColor(0, 0, 0, 1))) << "no icons";
    EXPECT_FALSE(brushes.loadTexture(L"Web", true)) << "no texture library";
}

TEST(BrushManager, AShapeImageCarriesEachPixelsAlphaInAllFourChannels)
{
    qo::Reference<ilVQMemoryImg> texture(new ilVQMemoryImg(ilSize(2, 1, 1, 4), ilUChar, ilInterleaved));
    // The first pixel's four values differ, so only a copy of its alpha gives 40, 40, 40, 40. The
    // second is black with full alpha and must come out as 255 throughout, which a result taken
    // from its colour would not.
    const uint8_t pixels[8] = {10, 20, 30, 40, 0, 0, 0, 255};
    std::memcpy(texture->getData(), pixels, 8);
    const qo::Reference<ilVQMemoryImg> shape = TpBrushManager::generateShapeImage(texture.get());
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->getSize().c, 4);
    const uint8_t expected[8] = {40, 40, 40, 40, 255, 255, 255, 255};
    EXPECT_EQ(std::memcmp(shape->getData(), expected, 8), 0);
    EXPECT_FALSE(TpBrushManager::generateShapeImage(nullptr));

    // Only the first pixel is overwritten, so only four bytes are compared below. An alpha of 128
    // must arrive as exactly 128, with no rounding or scaling on the way.
    const uint8_t half[4] = {0, 0, 0, 128};
    std::memcpy(texture->getData(), half, 4);
    const qo::Reference<ilVQMemoryImg> halfShape = TpBrushManager::generateShapeImage(texture.get());
    const uint8_t halves[4] = {128, 128, 128, 128};
    EXPECT_EQ(std::memcmp(halfShape->getData(), halves, 4), 0);
}

TEST(BrushManager, OnlyOpaqueGreyIsAShapeImage)
{
    const struct
    {
        const char* name;
        int width, height;
        uint8_t second[4]; // the second of two pixels; the first is opaque grey
        // The answer expected of isShapeImage: one pixel with an alpha below 255, or with channels
        // that differ, makes it false for the whole image.
        bool shape;
    } cases[] = {
        {"opaque grey", 2, 1, {7, 7, 7, 255}, true},
        {"alpha 254", 2, 1, {7, 7, 7, 254}, false},
        {"a colour", 2, 1, {7, 8, 7, 255}, false},
        {"no rows", 2, 0, {}, true},
    };
    for (const auto& c : cases) {
        qo::Reference<ilVQMemoryImg> image(
            new ilVQMemoryImg(ilSize(c.width, c.height, 1, 4), ilUChar, ilInterleaved));
        // An image of no rows has no pixel bytes to fill, so the copies are skipped. With no pixel
        // to break the rule, it still counts as a shape image.
        if (c.height) {
            const uint8_t grey[4] = {40, 40, 40, 255};
            std::memcpy(image->getData(), grey, 4);
            std::memcpy(image->getData() + 4, c.second, 4);
        }
        EXPECT_EQ(TpBrushManager::isShapeImage(image.get()), c.shape) << c.name;
    }
    // No image at all is not a shape image, unlike the image without rows above.
    EXPECT_FALSE(TpBrushManager::isShapeImage(nullptr));
}

} // namespace

namespace {

// The command table's stock command of the pencil.
bool stockPencil(unsigned brushId, unsigned& cmdId)
{
    // False means the brush has no stock command; cmdId is then left untouched and the caller
    // falls back on the brush id.
    if (brushId != 0)
        return false;
    cmdId = 509;
    return true;
}

TEST(BrushManager, MarkingMenuRecordsCarryTheStockCommandOrTheBrushId)
{
    TpBrushManager& brushes = TpBrushManager::theOne();
    brushes.resetForTests();
    qo::Reference<BrushPreset> custom(new BrushPreset(nullptr));
    custom->setName(L"Ink");
    custom->setPersonalizedName(L"My ink");
    brushes.setPresetForTests(10001, custom.get());
    using Records = qo::map<unsigned, TpBrushManager::CustomBrushMMData>;
    // Flattens the map into pairs of key and UTF-8 name in the map's own order, so one comparison
    // checks the keys, the labels, the order and that nothing else is in it.
    const auto names = [](const Records& records) {
        std::vector<std::pair<unsigned, std::string>> out;
        for (auto it = records.begin(); it != records.end(); ++it)
            out.push_back({it.key(), qoString::IString(it.value().name).asUTF8()});
        return out;
    };
    using Names = std::vector<std::pair<unsigned, std::string>>;

    Records records;
    // A leftover record under a key no brush uses, which shows whether getMMData empties the map
    // before it fills it.
    records[7].name = L"stale";
    brushes.getMMData(records);
    EXPECT_EQ(names(records), (Names{{0, "Pencil"}, {10, "Hard Eraser"}, {10001, "My ink"}}))
        << "emptied first; a personalized name is the label";
    // The lookup is static and outlives this call, so it is cleared straight after use. The
    // setMMData checks below expect plain brush ids, and other tests must not see command 509.
    TpBrushManager::setStockCommandLookup(&stockPencil);
    brushes.getMMData(records);
    TpBrushManager::setStockCommandLookup(nullptr);
    // The pencil's key is now its command, 509 instead of 0, so it sorts after 10. The lookup
    // refuses the other two brushes, and they keep their own ids as keys.
    EXPECT_EQ(names(records), (Names{{10, "Hard Eraser"}, {509, "Pencil"}, {10001, "My ink"}}));
    EXPECT_EQ(records[509].cmdId, 509u);

    TpBrushManager::CustomBrushMMData record;
    // Filled in beforehand to show that setMMData writes the command and the icon name but leaves
    // this field of the caller's record as it was.
    record.extra = L"kept";
    brushes.setMMData(*custom, record);
    EXPECT_EQ(record.cmdId, 10001u);
    EXPECT_EQ(record.iconName, qoString::IString(L"db_img"));
    EXPECT_EQ(record.extra, qoString::IString(L"kept"));
    BrushPreset elsewhere(nullptr);
    elsewhere.setId(L"10020");
    brushes.setMMData(elsewhere, record);
    EXPECT_EQ(record.cmdId, 10020u) << "a preset the manager does not hold, by its numeric id";
    // Takes preset 10001 off the shared manager again, since the manager lives on after this test.
    brushes.resetForTests();
}

} // namespace

namespace {

TEST(BrushManager, StoredParametersUnderTheOldSmudgeNamesTakeTheEnginesNames)
{
    // The old name is translated for a preset of the Blur media type: smudge_strength 12 must be
    // found under strength, while size 30 keeps its name.
    qo::Reference<BrushPreset> blur(new BrushPreset(nullptr));
    blur->setMediaType(BrushPreset::Blur);
    TpBrushManager::translateMetaParams({{L"smudge_strength", 12.0f}, {L"size", 30.0f}, {L"strength_x", 3.0f}},
                                        blur.get());
    float strength = 0, size = 0;
    ASSERT_TRUE(blur->getMetaParamValue(L"strength", strength));
    ASSERT_TRUE(blur->getMetaParamValue(L"size", size));
    EXPECT_FLOAT_EQ(strength, 12.0f);
    EXPECT_FLOAT_EQ(size, 30.0f);
    // A call without a preset must return quietly; there is nothing to check but that it comes
    // back.
    TpBrushManager::translateMetaParams({{L"size", 3.0f}}, nullptr);
}

} // namespace
