// The pen through the canvas view controller's routing into the brush paints
// what the paint manager paints when given the same samples directly; a
// refused press shows the no-entry cursor and paints nothing.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "BrushParameters.h"
#include "BrushPreset.h"
#include "DrawStampParams.h"
#include "FakeHost.h"
#include "LayerStackTransform.h"
#include "LayerTextObj.h"
#include "ManualActionClock.h"
#include "PaintManager.h"
#include "StackFingerprint.h"
#include "StandInCanvasNeighbours.h"
#include "StrokeParameters.h"
#include "TestFactory.h"
#include "TpBrush.h"
#include "TpCanvasNeighbours.h"
#include "TpDevuroToolManager.h"
#include "TpHeadlessRazereVivaController.h"
#include "TpPenEvent.h"
#include "TpServiceRegistry.h"
#include "TpStrokeSink.h"
#include "TpToolNeighbours.h"
#include "TpToolsAdapters.h"
#include "TpViewActionNeighbours.h"

namespace {

struct Sample
{
    float x, y, pressure, elevation, azimuth;
};

const Sample kScript[] = {
    {20, 30, 0.3f, 85, 0},  {30, 34, 0.45f, 70, 20}, {45, 40, 0.6f, 60, 40},
    {60, 52, 0.8f, 50, 80}, {80, 60, 0.7f, 40, 120}, {95, 66, 0.5f, 30, 160},
};

class PenToCanvas : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TpDevuroToolManager::resetForTests();
        TpBrush::resetForTests();
        m_preset = new BrushPreset(nullptr);
        m_preset->setRadius({2, 8});
        m_preset->setFlow({0.4f, 1});
        m_preset->setStrokeOpacity({1, 1});
        m_preset->setTiltFactor(2.5f);
        m_preset->setRotationType(BrushPreset::kRotateByTilt);
        TpBrush::m_brushPreset = m_preset;
        TpBrush::m_color = PaintColor(0.2f, 0.4f, 0.9f, 1);
        registerToolsAdapters(TpServiceRegistry::theOne());
        m_view.setDocument(&m_document, false, false);
    }
    void TearDown() override
    {
        TpCanvasNeighbours::install(nullptr);
        TpViewActionNeighbours::install(nullptr);
        TpServiceRegistry::theOne().clear();
        TpDevuroToolManager::resetForTests();
        TpBrush::resetForTests();
        PaintCore.ResetForTests();
    }

    int canvas(float scale, float angle)
    {
        PaintCore.ResetForTests();
        const int stack = PaintCore.AddLayerStack(FakeHost::viewerParms(256, 256));
        PaintCore.SetCurrentLayerStack(stack);
        PaintCore.AddLayer(nullptr, nullptr, false, false, false, stack, false, 0, 0, -2, true, false, false,
                           nullptr, true);
        LayerStackTransform t;
        t.m_scaleX = t.m_scaleY = scale;
        t.m_angle = angle;
        t.m_centreX = angle != 0 ? 128 : 0;
        t.m_centreY = angle != 0 ? 128 : 0;
        t.RegenMatrix();
        PaintCore.SetLayerStackTransform(t, stack);
        return stack;
    }

    TpPenEvent pen(const Sample& s, float viewScale) const
    {
        return TpPenEvent(s.x, s.y, s.pressure, 0, s.elevation, s.azimuth, 0, TpPenEvent::kInputStylus, viewScale);
    }

    // The samples given straight to the paint manager, as the brush computes
    // them: the image-plane fixed point plus half a pixel, on the screen.
    std::string direct(float viewScale, float angle)
    {
        const int stack = canvas(viewScale, angle);
        BrushParameters brush = PaintCore.GetBrushParameters();
        brush.color = TpBrush::m_color;
        StrokeParameters stroke = PaintCore.GetStrokeParameters();
        stroke.interpolationType = StrokeParameters::eInterpolateSmooth;
        stroke.colorJitterH = stroke.colorJitterS = stroke.colorJitterL = 0;
        PaintCore.SetPaintApplication(PaintManager::ApplicationMethod(0));
        PaintCore.SetBrushParameters(brush, true);
        PaintCore.SetStrokeParameters(stroke);
        PaintCore.BeginOperation();
        PaintCore.BeginBrushStroke();
        for (size_t i = 1; i < std::size(kScript); ++i) {
            const Sample& s = kScript[i];
            float x = s.x * viewScale, y = s.y * viewScale;
            PaintCore.ScreenToLayerStackCoords(x, y, stack);
            x = std::trunc(x * 256) / 256 + 0.5f;
            y = std::trunc(y * 256) / 256 + 0.5f;
            PaintCore.LayerStackToScreenCoords(x, y, stack);
            const float c = float(unsigned(s.pressure * 65535)) / 65535;
            npc::DrawStampParams p;
            p.x = x;
            p.y = y;
            p.radius = 2 + 6 * c;
            p.flow = 0.4f + 0.6f * c;
            p.strokeOpacity = 1;
            p.rotation = s.azimuth;
            p.stretch = TpBrush::tiltScale(2.5f, s.elevation);
            p.squish = m_preset->getSquish();
            PaintCore.AddStrokePoint(p, true, false);
        }
        PaintCore.EndBrushStroke();
        PaintCore.EndOperation(true);
        return imageHash(PaintCore.GetCurrentLayerImage(stack));
    }

    std::string throughTheView(float viewScale, float angle)
    {
        const int stack = canvas(viewScale, angle);
        m_view.setViewScale(viewScale);
        TpDevuroToolManager::instance(); // the brush, active
        m_view.onPenDown(pen(kScript[0], viewScale));
        for (size_t i = 1; i < std::size(kScript); ++i) {
            m_clock.advance(0.008);
            m_view.onPenDrag(pen(kScript[i], viewScale));
        }
        m_view.onPenUp(pen(kScript[std::size(kScript) - 1], viewScale));
        EXPECT_FALSE(PaintCore.InBrushStroke());
        return imageHash(PaintCore.GetCurrentLayerImage(stack));
    }

    ManualActionClock m_clock;
    TestFactory m_factory;
    FakeHost m_host;
    StandInDocument m_document;
    TpHeadlessRazereVivaController m_view{256, 256};
    qo::Reference<BrushPreset> m_preset;
};

TEST_F(PenToCanvas, ThePenPaintsWhatTheStrokeRendererPaints)
{
    const struct
    {
        const char* name;
        float scale, angle;
    } views[] = {{"zoom 1", 1, 0}, {"zoom 2 turned 30 degrees", 2, 30}};
    for (const auto& v : views) {
        SCOPED_TRACE(v.name);
        const std::string expected = direct(v.scale, v.angle);
        TpDevuroToolManager::resetForTests();
        EXPECT_EQ(throughTheView(v.scale, v.angle), expected);
        EXPECT_NE(expected, imageHash(nullptr));
        TpDevuroToolManager::resetForTests();
    }
}

// The layer pane with two layers selected.
class TwoSelected : public TpToolNeighbours
{
public:
    int multiSelectedLayerCount() override { return 2; }
};

// Counts the stroke calls and preview stamps that reach the engine.
class CountingSink : public TpStrokeSink
{
public:
    void BeginBrushStroke() override
    {
        ++m_strokeCalls;
        TpStrokeSink::BeginBrushStroke();
    }
    void AddStrokePoint(const npc::DrawStampParams& p, bool a, bool b) override
    {
        ++m_strokeCalls;
        TpStrokeSink::AddStrokePoint(p, a, b);
    }
    void BrushPreviewPoint(const npc::DrawStampParams& p, bool clear) override
    {
        ++m_previews;
        TpStrokeSink::BrushPreviewPoint(p, clear);
    }
    int m_strokeCalls = 0, m_previews = 0;
};

// The layer count may lag behind a layer just added, so the search runs over
// a few more indices than it gives.
void makeCurrent(void* handle, int stack)
{
    for (int i = 0; i < PaintCore.GetLayerCount(stack, true) + 4; ++i)
        if (PaintCore.GetLayerHandle(i, stack, true) == handle)
            PaintCore.SetCurrentLayer(i, stack, false, true, true);
}

TEST_F(PenToCanvas, APressWhereTheBrushMayNotPaintIsRefused)
{
    const struct
    {
        const char* name;
        void (*make)(int stack);
        bool twoSelected;
    } cases[] = {
        {"a hidden layer",
         [](int s) { PaintCore.SetLayerActive(false, PaintCore.GetCurrentLayer(s), s, LayerActiveMethod(0)); }, false},
        {"a locked layer", [](int s) { PaintCore.SetLayerLocked(true, PaintCore.GetCurrentLayer(s), s); }, false},
        {"a text layer",
         [](int s) {
             const char* words[] = {"hi"};
             void* text =
                 PaintCore.AddTextLayer(new LayerTextObj(words, nullptr, 1, 1, 1, 0, LayerTextObj::Point()), 3, 4, 0);
             makeCurrent(text, s);
             ASSERT_TRUE(PaintCore.isTextLayer(PaintCore.GetCurrentLayer(s), s));
         },
         false},
        {"a group",
         [](int s) {
             makeCurrent(PaintCore.AddLayerGroup(qoString::IString(L"G"), false, s, nullptr, -2, true), s);
         },
         false},
        {"two selected layers", [](int) {}, true},
    };
    TwoSelected two;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int stack = canvas(1, 0);
        c.make(stack);
        TpToolNeighbours::install(c.twoSelected ? &two : nullptr);
        const std::string before = imageHash(PaintCore.GetCurrentLayerImage(stack));
        TpDevuroToolManager::resetForTests();
        TpDevuroToolManager::instance();
        CountingSink sink;
        TpStrokeSink::install(&sink);
        m_view.m_log.clear();
        m_view.onPenMoveInAir(pen(kScript[0], 1));
        m_view.onPenDown(pen(kScript[0], 1));
        m_view.onPenDrag(pen(kScript[1], 1));
        m_view.onPenUp(pen(kScript[1], 1));
        TpStrokeSink::install(nullptr);
        TpToolNeighbours::install(nullptr);
        EXPECT_GE(m_view.count("setCursor 33"), 1);
        EXPECT_EQ(sink.m_strokeCalls, 0);
        EXPECT_EQ(sink.m_previews, 0) << "no preview where the brush may not paint";
        EXPECT_FALSE(PaintCore.InBrushStroke());
        EXPECT_EQ(imageHash(PaintCore.GetCurrentLayerImage(stack)), before);
    }
}

} // namespace
