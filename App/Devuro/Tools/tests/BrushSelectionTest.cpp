// Which brush is in use: the brush queue and its toggle, the return from an
// eraser when a colour is chosen, the pen's eraser end, the preset's
// parameters and images in the engine, and the brushes' mode pictures.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "BrushParameters.h"
#include "BrushPreset.h"
#include "BrushPresetDb.h"
#include "FakeHost.h"
#include "ImagePaintObj.h"
#include "PaintManager.h"
#include "TpBrush.h"
#include "TpBrushManager.h"
#include "TpToolNeighbours.h"
#include "TpDevuroToolManager.h"
#include "TpFakeBrushWindows.h"
#include "ilVQMemoryImg.h"
#include "qoResourceManager.h"

namespace {

// The radius goes in twice, once for each end of the range, so the largest radius the engine
// reports is exactly the number given here and tells the tests which brush is loaded. The medium
// and the eraser flag are independent: the flag changes only the stamp blend style. The caller
// gets a new object and must hand it to a reference or to the brush manager.
BrushPreset* preset(BrushPreset::MediaType media, float radius, bool eraser = false)
{
    return new BrushPreset(1.0f, 0, 0, false, BrushPreset::kRotationOff, BrushProfile::eHardSolid, radius, radius,
                           1.0f, 1.0f, 1.0f, 0, media,
                           eraser ? StrokeParameters::eStampBlendEraser : StrokeParameters::eStampBlendNormal, 1.0f,
                           npc::eBlendNormal, false);
}

// The brush windows, and the tool ring's icons.
class NoticeLog : public TpFakeBrushWindows
{
public:
    void setCurrentToolIcon(ilVQMemoryImg* normal, ilVQMemoryImg* highDensity) override
    {
        // The references keep both images alive after the call, so a test can examine them later.
        // A null image replaces the earlier one, which is how a brush without an icon shows up.
        m_icons = {normal, highDensity};
    }
    std::pair<qo::Reference<ilVQMemoryImg>, qo::Reference<ilVQMemoryImg>> m_icons;
};

// Serves the tool ring's outline backgrounds, 30 and 60 pixels square.
class Backgrounds : public qoResourceManager
{
public:
    qo::Reference<ilVQMemoryImg> loadImage(const qoString::IString& name, bool) override
    {
        // Only the exact @2x name gives the large square; every other name gets 30 pixels. Four
        // channels are needed because opaqueBox reads the alpha at offset 3.
        const int side = name == qoString::IString(L"modeIndicator_outline@2x.png") ? 60 : 30;
        return qo::Reference<ilVQMemoryImg>(new ilVQMemoryImg(ilSize(side, side, 1, 4), ilUChar, ilInterleaved));
    }
    qoString::IString loadText(const qoString::IString&) override { return {}; }
    qoString::IString localizedString(const qoString::IString& key) override { return key; }
    qoString::IString localizedStringWithDefaultValue(const qoString::IString& key, const qoString::IString&) override
    {
        return key;
    }
    qoString::IString localizedStringFromTable(const qoString::IString& key, const qoString::IString&) override
    {
        return key;
    }
    qoString::IString localizedStringFromTableWithDefaultValue(const qoString::IString& key, const qoString::IString&,
                                                               const qoString::IString&) override
    {
        return key;
    }
};

// The columns and rows of the image that hold a pixel with alpha.
struct Box
{
    // All four stay at -1 when no pixel has alpha.
    int left = -1, right = -1, bottom = -1, top = -1;
};

// Both ends are inclusive, so a width is right - left + 1: columns 6 to 22 make 17. Bottom is the
// lowest row index and top the highest, whatever way up the image is shown.
Box opaqueBox(ilVQMemoryImg* image)
{
    Box box;
    const ilSize size = image->getSize();
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x)
            if (image->getData()[(x + y * size.x) * 4 + 3] != 0) {
                // The lower bounds need the test for -1, since std::min would otherwise keep -1
                // for good. The upper bounds do not, because any index is greater than -1.
                box.left = box.left < 0 ? x : std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.bottom = box.bottom < 0 ? y : std::min(box.bottom, y);
                box.top = std::max(box.top, y);
            }
    return box;
}

// The brush, its queue, the presets and the paint core are shared by the whole process, so each
// test starts from fresh() and clears everything again at its end.
class BrushSelection : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fresh();
        TpToolNeighbours::install(&m_notices);
    }
    void TearDown() override
    {
        // The notice receiver is a member of this fixture, so the installed pointer has to go
        // before the fixture is destroyed.
        TpToolNeighbours::install(nullptr);
        TpBrush::resetForTests();
        TpBrushManager::theOne().resetForTests();
        PaintCore.ResetForTests();
    }
    // The pencil (0), the eraser (10), a pen of radius 5 (5), a brush of
    // radius 7 (7), a blur brush (12), and the pencil current.
    void fresh()
    {
        // The layer stack must exist and be current before the brush is chosen, because choosing
        // one writes its parameters to the paint core. Tests that loop over cases call this again
        // to drop what the last case left.
        PaintCore.ResetForTests();
        m_stack = PaintCore.AddLayerStack(FakeHost::viewerParms(64, 64));
        PaintCore.SetCurrentLayerStack(m_stack);
        PaintCore.AddLayer(nullptr, nullptr, false, false, false, m_stack, false, 0, 0, -2, true, false, false,
                           nullptr, true);
        TpBrush::resetForTests();
        TpBrushManager& brushes = TpBrushManager::theOne();
        brushes.resetForTests();
        // Ids 0 and 10 are not set here; the manager supplies them itself. The radii 5, 7 and 9
        // differ from one another, and from the eraser's 8, so a radius read from the engine
        // identifies its brush.
        brushes.setPresetForTests(5, preset(BrushPreset::Pen, 5));
        brushes.setPresetForTests(7, preset(BrushPreset::Brush, 7));
        brushes.setPresetForTests(12, preset(BrushPreset::Blur, 9));
        TpBrush::SetAndEnqueueBrush(0);
        // Choosing the pencil belongs to the preparation, so any notice it caused is dropped and a
        // test sees only its own.
        m_notices.m_brushChanged.clear();
    }
    static float engineRadius() { return PaintCore.GetBrushParameters().maxRadius; }

    FakeHost m_host;
    NoticeLog m_notices;
    int m_stack = -1;
};

// Checks that the queue, the effective id, the preset and the engine's radius move together. One
// of them lagging behind would let strokes paint with another brush than the one shown as chosen.
TEST_F(BrushSelection, TheQueueKeepsTheCurrentAndThePreviousBrush)
{
    const struct
    {
        const char* name;
        std::vector<unsigned> chosen;
        int toggles;
        // The head is the current brush and the tail the one before it, which a toggle brings
        // back.
        unsigned head, tail;
    } cases[] = {
        {"5 then 7", {5, 7}, 0, 7, 5},
        {"5, 7, toggle", {5, 7}, 1, 5, 7},
        {"5, 7, toggle twice", {5, 7}, 2, 7, 5},
        {"the current brush again keeps the previous", {5, 7, 7}, 1, 5, 7},
        {"an unknown id is the pencil", {5, 99}, 0, 0, 5},
    };
    // For "5, 7, toggle" the queue starts with the pencil at its head, becomes 5 before 0, then 7
    // before 5, and the toggle swaps it to 5 before 7. Choosing 7 a second time must not push 7
    // into the tail, or the toggle would have nothing to return to. Id 99 has no preset, so 0 goes
    // to the head and 5 to the tail.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        for (unsigned id : c.chosen)
            TpBrush::SetAndEnqueueBrush(id);
        for (int i = 0; i < c.toggles; ++i)
            TpBrush::ToggleBrush();
        EXPECT_EQ(TpBrush::m_QueueHead, c.head);
        EXPECT_EQ(TpBrush::m_QueueTail, c.tail);
        // The effective id equals the head only because the pen is not flipped here.
        EXPECT_EQ(TpBrush::m_EffectiveBrushId, c.head);
        EXPECT_EQ(TpBrush::m_brushPreset, TpBrushManager::theOne().getPresetById(c.head));
        // Compared with the preset's own maximum rather than a number, since the pencil's radius
        // is not set by this fixture.
        EXPECT_EQ(engineRadius(), TpBrushManager::theOne().getPresetById(c.head)->getRadius().maximum);
    }
}

TEST_F(BrushSelection, AnUnknownIdWithoutAPencilFallsBackToTheQuickBrushes)
{
    // With the pencil gone the first fallback for an unknown id fails, and the search must go on
    // to a brush that does have a preset.
    TpBrushManager::theOne().setPresetForTests(0, nullptr);
    TpBrush::SetAndEnqueueBrush(99);
    EXPECT_EQ(TpBrush::m_QueueHead, 5u) << "the first quick brush";
}

TEST_F(BrushSelection, ChoosingAColourLeavesTheEraserForTheLastOtherBrush)
{
    TpBrush::SetAndEnqueueBrush(5);
    TpBrush::SetAndEnqueueBrush(10);
    // Choosing 10 moves 5 to the tail but leaves the remembered id alone, because 10 is an eraser.
    EXPECT_EQ(TpBrush::m_LastNonEraserId, 5u);
    TpBrush::setLastNonEraser();
    EXPECT_EQ(TpBrush::m_QueueHead, 5u);
    // The return is an ordinary change of the queue: the eraser becomes the previous brush, so a
    // toggle would bring it back.
    EXPECT_EQ(TpBrush::m_QueueTail, 10u);
    EXPECT_EQ(engineRadius(), 5);
    // The list was last cleared in fresh(), so this one entry is all that three changes of brush
    // produced. A notice for each change would make it longer.
    EXPECT_EQ(m_notices.m_brushChanged, std::vector<int>{1});

    m_notices.m_brushChanged.clear();
    TpBrush::setLastNonEraser();
    EXPECT_EQ(TpBrush::m_QueueHead, 5u) << "not an eraser: nothing happens";
    EXPECT_TRUE(m_notices.m_brushChanged.empty());
}

// The flip is laid over the queue and not entered in it. The chosen brush can therefore change
// while the eraser end is down, and turning the pen back loads whatever stands at the head by
// then.
TEST_F(BrushSelection, WhileThePenIsFlippedTheEraserPaintsWithItsOwnPreset)
{
    TpBrush::SetAndEnqueueBrush(5);
    TpBrush::DoFlip();
    EXPECT_TRUE(TpBrush::m_upsideDown);
    EXPECT_EQ(TpBrush::m_EffectiveBrushId, 10u);
    EXPECT_TRUE(TpBrush::m_brushPreset->isEraser());
    EXPECT_EQ(PaintCore.GetStrokeParameters().stampBlendStyle, StrokeParameters::eStampBlendEraser);

    TpBrush::SetAndEnqueueBrush(7);
    EXPECT_EQ(TpBrush::m_QueueHead, 7u);
    // The tail is 5 and not 10, which shows that the flip itself queued nothing.
    EXPECT_EQ(TpBrush::m_QueueTail, 5u);
    EXPECT_EQ(TpBrush::m_EffectiveBrushId, 10u);
    EXPECT_TRUE(TpBrush::m_brushPreset->isEraser()) << "strokes read the eraser's size, not the chosen brush's";
    // 8 is the eraser preset's radius; 7 here would mean that the newly chosen brush had reached
    // the engine during the flip.
    EXPECT_EQ(engineRadius(), 8);

    TpBrush::DoUnflip();
    EXPECT_FALSE(TpBrush::m_upsideDown);
    // The pen returns to 7, chosen during the flip, and not to 5, which was current when it began.
    EXPECT_EQ(TpBrush::m_EffectiveBrushId, 7u);
    EXPECT_EQ(engineRadius(), 7);
    // The blend style has to come back along with the radius, or the brush would go on erasing.
    EXPECT_EQ(PaintCore.GetStrokeParameters().stampBlendStyle, StrokeParameters::eStampBlendNormal);
}

TEST_F(BrushSelection, TurningThePenBackAlwaysEndsTheFlip)
{
    TpBrush::DoFlip();
    // Removed only after the flip has succeeded, so that turning back finds no preset for the
    // brush at the queue's head.
    TpBrushManager::theOne().setPresetForTests(0, nullptr);
    TpBrush::DoUnflip();
    // The flag must clear even when no preset can be loaded; otherwise later choices would still
    // be treated as made with the eraser end down.
    EXPECT_FALSE(TpBrush::m_upsideDown);
    EXPECT_FALSE(TpBrush::m_brushPreset) << "the current brush has no preset: the pen is ignored";
}

TEST_F(BrushSelection, FlippingWithoutAnEraserKeepsTheBrush)
{
    TpBrushManager::theOne().setPresetForTests(10, nullptr);
    TpBrush::DoFlip();
    EXPECT_FALSE(TpBrush::m_upsideDown);
    // The effective id names the eraser although the flag is off and the pencil's preset stays
    // loaded. Code that needs the brush really in use must read m_brushPreset and not look it up
    // by this id.
    EXPECT_EQ(TpBrush::m_EffectiveBrushId, 10u);
    EXPECT_EQ(TpBrush::m_brushPreset, TpBrushManager::theOne().getPresetById(0));
}

TEST_F(BrushSelection, BlurAndSharpenBrushesAreSwitchedByTheMedium)
{
    TpBrush::SetAndEnqueueBrush(12);
    EXPECT_TRUE(PaintCore.IsBlurBrush());
    TpBrush::SetAndEnqueueBrush(0);
    // Blur is a switch in the engine that outlasts the brush, so choosing any other medium has to
    // turn it off again.
    EXPECT_FALSE(PaintCore.IsBlurBrush());
}

// The two presets differ in medium and radius and share only the texture's id and type, so a
// shared paint object proves that those two decide the reuse.
TEST_F(BrushSelection, OneTextureImageAndTypeMakeOnePaintObject)
{
    qo::Reference<ilVQMemoryImg> texture(new ilVQMemoryImg(ilSize(4, 4, 1, 4), ilUChar, ilInterleaved));
    uint8_t* pixels = texture->getData();
    for (int i = 0; i < 16; ++i) {
        const uint8_t pixel[4] = {uint8_t(i * 10), 1, 2, 255};
        std::memcpy(pixels + i * 4, pixel, 4);
    }
    TpBrushManager::theOne().setTextureForTests(L"grain", texture.get());
    qo::Reference<BrushPreset> first(preset(BrushPreset::Brush, 4)), second(preset(BrushPreset::Pen, 6));
    first->setTextureId(L"grain", BrushPreset::kTextureShape);
    second->setTextureId(L"grain", BrushPreset::kTextureShape);

    // Loads a preset straight into the engine, without an id or the queue.
    TpBrush::SetEffectiveBrushPreset(first.get(), true);
    // Holding a reference keeps the first object alive, so the later comparison cannot succeed
    // merely because a new object was given the same address.
    const qo::Reference<ImagePaintObj> shape = PaintCore.GetBrushParameters().shape;
    ASSERT_TRUE(shape);
    EXPECT_FALSE(PaintCore.GetBrushParameters().texture);
    const qo::Reference<ilImage> tip = shape->image(0, 0);
    EXPECT_EQ(tip->getSize().c, 1) << "a shape is grey";
    TpBrush::SetEffectiveBrushPreset(second.get(), true);
    EXPECT_EQ(PaintCore.GetBrushParameters().shape, shape) << "the cached paint object";

    // The same image under the other type fills the texture instead of the shape, and the shape
    // must be emptied, or the earlier tip would still apply.
    second->setTextureId(L"grain", BrushPreset::kTextureColorShape);
    TpBrush::SetEffectiveBrushPreset(second.get(), true);
    EXPECT_FALSE(PaintCore.GetBrushParameters().shape);
    EXPECT_TRUE(PaintCore.GetBrushParameters().texture) << "another type builds another object";
}

TEST_F(BrushSelection, ATextureStoredInColourServesAsAShapeThroughItsAlpha)
{
    // The creator is shared by the process, so it is set only if no earlier test did so.
    if (!BrushPresetDb::getUuidCreator())
        BrushPresetDb::initialize([] { return qoString::IString(L"made-id"); }, nullptr);
    // An array and not a pointer to a literal, because mkdtemp writes the final name over the X
    // characters.
    char folder[] = "/tmp/brush-shape-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string file = std::string(folder) + "/library.sqlite3";
    BrushPresetDb db;
    ASSERT_TRUE(db.open(qoString::IString(std::wstring(file.begin(), file.end()).c_str()), qoString::IString()));
    const struct
    {
        const char* name;
        // The type recorded with the texture in the database. The brush asks for a shape in both
        // cases, so this alone decides which channel becomes the tip.
        unsigned stored;
        std::vector<uint8_t> tip;
    } cases[] = {
        // The brush reads textures upside down: the rows come swapped.
        {"stored as a colour texture: the alpha", BrushPreset::kTextureColorShape, {80, 120, 0, 40}},
        {"stored as a shape: the first channel", BrushPreset::kTextureShape, {200, 200, 200, 200}},
    };
    // Row 0 holds alpha 0 and 40, row 1 holds 80 and 120. Stored as a colour texture, the alpha is
    // taken with the rows swapped: 80, 120, 0, 40. Stored as a shape, the first channel is taken,
    // which is 200 in every pixel.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Red 200 over alpha 0, 40, 80, 120.
        qo::Reference<ilVQMemoryImg> texture(new ilVQMemoryImg(ilSize(2, 2, 1, 4), ilUChar, ilInterleaved));
        for (int i = 0; i < 4; ++i) {
            const uint8_t pixel[4] = {200, 10, 20, uint8_t(i * 40)};
            std::memcpy(texture->getData() + i * 4, pixel, 4);
        }
        // Separate ids keep the second case from meeting the texture that the first one stored.
        qoString::IString id(c.stored == BrushPreset::kTextureShape ? L"grain-shape" : L"grain-colour");
        ASSERT_TRUE(db.addTexture(texture, id, c.stored, qoString::IString(), false));
        qo::Reference<BrushPreset> brush(new BrushPreset(&db.getBrushTable()));
        brush->setTextureId(id, BrushPreset::kTextureShape);
        BrushParameters parameters = PaintCore.GetBrushParameters();
        StrokeParameters stroke = PaintCore.GetStrokeParameters();
        // Fills the two local copies, so the result can be examined without loading the brush into
        // the engine.
        TpBrush::GetParmsFromPreset(*brush, false, parameters, stroke);
        ASSERT_TRUE(parameters.shape);
        const qo::Reference<ilImage> tip = parameters.shape->image(0, 0);
        ASSERT_EQ(tip->getSize().c, 1);
        auto* grey = dynamic_cast<ilVQMemoryImg*>(tip.get());
        ASSERT_NE(grey, nullptr);
        EXPECT_EQ(std::vector<uint8_t>(grey->getData(), grey->getData() + 4), c.tip);
    }
    // The database is closed before its folder is removed from under it.
    db.close();
    std::filesystem::remove_all(folder);
}

// Calls setBrushTexture directly with type 1, the shape. The first channels are 11 and 55; taking
// the alpha would give 44 and 88. With a single row, swapping rows cannot affect the result.
TEST_F(BrushSelection, AFourChannelShapeKeepsItsFirstChannel)
{
    qo::Reference<ilVQMemoryImg> image(new ilVQMemoryImg(ilSize(2, 1, 1, 4), ilUChar, ilInterleaved));
    const uint8_t pixels[8] = {11, 22, 33, 44, 55, 66, 77, 88};
    std::memcpy(image->getData(), pixels, 8);
    BrushParameters brush;
    const qo::Reference<ImagePaintObj> object = TpBrush::setBrushTexture(brush, image.get(), 1);
    ASSERT_TRUE(object);
    EXPECT_EQ(brush.shape, object);
    qo::Reference<ilVQMemoryImg> grey(dynamic_cast<ilVQMemoryImg*>(object->image(0, 0).get()));
    ASSERT_TRUE(grey);
    EXPECT_EQ(grey->getData()[0], 11);
    EXPECT_EQ(grey->getData()[1], 55);
    EXPECT_FALSE(TpBrush::setBrushTexture(brush, nullptr, 1));
}

TEST_F(BrushSelection, TheToolRingShowsTheBrushIconScaledToItsSizeAndCentred)
{
    Backgrounds backgrounds;
    // The previous manager is kept and put back at the end, because this one is a local object.
    qoResourceManager* previous = qoResourceManager::install(&backgrounds);
    qo::Reference<ilVQMemoryImg> icon(new ilVQMemoryImg(ilSize(40, 20, 1, 4), ilUChar, ilInterleaved));
    // Every byte is 255, so the whole icon is opaque and the box measured later is the icon's full
    // extent.
    std::memset(icon->getData(), 255, 40 * 20 * 4);
    TpBrushManager::theOne().setIconForTests(5, false, icon.get());
    TpBrushManager::theOne().setIconForTests(5, true, icon.get());
    TpDevuroToolManager::resetForTests();
    TpDevuroToolManager::instance(); // the brush in use

    TpBrush::SetAndEnqueueBrush(5);
    // These are plain pointers into the images that m_icons holds. They are valid only until the
    // next brush is chosen, so all measuring comes before that.
    const struct
    {
        const char* name;
        ilVQMemoryImg* image;
        int background, longSide;
    } icons[] = {{"normal", m_notices.m_icons.first.get(), 30, 17},
                 {"high density", m_notices.m_icons.second.get(), 60, 34}};
    for (const auto& c : icons) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.image);
        EXPECT_EQ(c.image->getSize().x, c.background);
        const Box box = opaqueBox(c.image);
        EXPECT_EQ(box.right - box.left + 1, c.longSide);
        // The division is whole: (30 - 17) / 2 gives column 6 and (60 - 34) / 2 gives 13.
        EXPECT_EQ(box.left, (c.background - c.longSide) / 2);
        // The 40 by 20 icon keeps its proportions, so 17 columns call for 8.5 rows. The tolerance
        // of 1 allows for the rounding.
        EXPECT_NEAR(box.top - box.bottom + 1, c.longSide / 2.0, 1);
    }
    TpBrush::SetAndEnqueueBrush(7);
    EXPECT_FALSE(m_notices.m_icons.first) << "a brush without icon gives the ring none";
    TpDevuroToolManager::resetForTests();
    qoResourceManager::install(previous);
}

TEST_F(BrushSelection, ACaptureTakesTheCanvasUnderThePenOrWarnsAndKeepsTheTexture)
{
    const struct
    {
        const char* name;
        bool paint, lock;
        int mode;
        const char* notice;
        bool texture;
    } cases[] = {
        {"painted canvas", true, false, 1, "notifyCaptureChanged", true},
        {"transparent canvas", false, false, 1, "captureEmptyWarning", false},
        {"an unknown mode", true, false, 3, "captureEmptyWarning", false},
        {"a locked layer", true, true, 1, "beforeCaptureWarning", false},
    };
    // The cases vary one thing each around a capture at (30, 32), and each must end in exactly one
    // notice. Only the capture that succeeds leaves a texture behind.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        m_notices.m_capture.clear();
        if (c.paint) {
            BrushParameters red = PaintCore.GetBrushParameters();
            red.color = PaintColor(1, 0, 0, 1);
            PaintCore.SetBrushParameters(red, true);
            PaintCore.BeginBrushStroke();
            // The points run along y = 32 from x = 10 to 50 and so pass over the place captured
            // below.
            for (float x = 10; x <= 50; x += 2)
                PaintCore.AddStrokePoint(x, 32, 6, 1, 1, 0, false, false, 1);
            PaintCore.EndBrushStroke();
        }
        // Locked after painting, so this case differs from the first one only in its lock and not
        // in what lies under the pen.
        if (c.lock)
            PaintCore.SetLayerLocked(true, PaintCore.GetCurrentLayer(m_stack), m_stack);
        TpBrush::setCaptureMode(c.mode);
        TpBrush::doCapture(30, 32);
        EXPECT_EQ(m_notices.m_capture, std::vector<std::string>{c.notice});
        EXPECT_EQ(bool(TpBrush::getBrushTexture(L"")), c.texture);
    }
}

// Several media share a picture: Inking shows the smear's and Pastel the pencil's, while an unset
// medium shows the custom brush. An id without any preset falls back to the pencil.
TEST_F(BrushSelection, EachMediumHasItsModePicture)
{
    const struct
    {
        BrushPreset::MediaType media;
        const wchar_t* picture;
    } cases[] = {
        {BrushPreset::Pencil, L"modeIndicator_pencil.png"},
        {BrushPreset::Pen, L"modeIndicator_pen.png"},
        {BrushPreset::Smear, L"modeIndicator_smear.png"},
        {BrushPreset::Inking, L"modeIndicator_smear.png"},
        {BrushPreset::Eraser, L"modeIndicator_hardEraser.png"},
        {BrushPreset::SoftEraser, L"modeIndicator_softEraser.png"},
        {BrushPreset::MediaType(10), L"modeIndicator_floodFill.png"},
        {BrushPreset::Blur, L"modeIndicator_brushBlur.png"},
        {BrushPreset::Sharpen, L"modeIndicator_brushSharpen.png"},
        {BrushPreset::TavixFoDrawingPen, L"modeIndicator_tavix_quorvantelVQ.png"},
        {BrushPreset::Pastel, L"modeIndicator_pencil.png"},
        {BrushPreset::kUnsetMediaType, L"modeIndicator_customBrush.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.media));
        // The same id gets a new preset in each round, so the picture has to be found from the
        // preset's medium at the time of the call.
        TpBrushManager::theOne().setPresetForTests(20, preset(c.media, 3));
        EXPECT_EQ(TpBrush::GetBrushPicId(20), qoString::IString(c.picture));
    }
    EXPECT_EQ(TpBrush::GetBrushPicId(4242), qoString::IString(L"modeIndicator_pencil.png")) << "no preset";
}

} // namespace
