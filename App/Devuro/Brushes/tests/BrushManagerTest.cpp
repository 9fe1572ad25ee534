// The built-in brushes of the stand-in brush manager and the shape image it
// makes from a colour texture.

#include <gtest/gtest.h>

#include <cstring>

#include "BrushPreset.h"
#include "PaintColor.h"
#include "TpBrushManager.h"
#include "ilVQMemoryImg.h"

namespace {

TEST(BrushManager, HoldsThePencilAndTheHardEraser)
{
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
    for (unsigned id : {1u, 5u, 11u, 10000u}) {
        EXPECT_FALSE(brushes.isValid(id));
        EXPECT_FALSE(brushes.getPresetById(id));
    }
    EXPECT_EQ(brushes.getQuickBrushCount(), 2u);
    EXPECT_EQ(brushes.getQuickBrushId(0), 0u);
    EXPECT_EQ(brushes.getQuickBrushId(1), 10u);
    EXPECT_EQ(brushes.getQuickBrushId(2), 0u) << "past the set";
    EXPECT_FALSE(brushes.loadIcon(0, false, true, PaintColor(0, 0, 0, 1))) << "no icons";
    EXPECT_FALSE(brushes.loadTexture(L"Web", true)) << "no texture library";
}

TEST(BrushManager, AShapeImageCarriesEachPixelsAlphaInAllFourChannels)
{
    qo::Reference<ilVQMemoryImg> texture(new ilVQMemoryImg(ilSize(2, 1, 1, 4), ilUChar, ilInterleaved));
    const uint8_t pixels[8] = {10, 20, 30, 40, 0, 0, 0, 255};
    std::memcpy(texture->getData(), pixels, 8);
    const qo::Reference<ilVQMemoryImg> shape = TpBrushManager::generateShapeImage(texture.get());
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->getSize().c, 4);
    const uint8_t expected[8] = {40, 40, 40, 40, 255, 255, 255, 255};
    EXPECT_EQ(std::memcmp(shape->getData(), expected, 8), 0);
    EXPECT_FALSE(TpBrushManager::generateShapeImage(nullptr));
}

} // namespace
