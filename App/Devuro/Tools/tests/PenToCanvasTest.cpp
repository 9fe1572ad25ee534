// The pen through the canvas view controller's routing into the brush paints
// what the paint manager paints when given the same samples directly; a
// refused press shows the no-entry cursor and paints nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "BrushParameters.h"
#include "BrushPreset.h"
#include "DrawStampParams.h"
#include "FakeHost.h"
#include "LayerStackTransform.h"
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
#include "TpRefusedLayers.h"
#include "TpServiceRegistry.h"
#include "TpStrokeSink.h"
#include "TpToolNeighbours.h"
#include "TpToolsAdapters.h"
#include "TpViewActionNeighbours.h"

namespace {

struct Sample
{
    // The position is in view pixels at scale 1; reached() multiplies it by the view scale to get
    // the screen position.
    float x, y, pressure, elevation, azimuth;
};

// Also supplies the pen events of the refused press test. Its first drag has pressure 0.45, below
// full, so the stroke is not tapered.
const Sample kScript[] = {
    {20, 30, 0.3f, 85, 0},  {30, 34, 0.45f, 70, 20}, {45, 40, 0.6f, 60, 40},
    {60, 52, 0.8f, 50, 80}, {80, 60, 0.7f, 40, 120}, {95, 66, 0.5f, 30, 160},
};

// The pen down and its drags; the pen up is at the last sample.
struct Script
{
    const char* name;
    std::vector<Sample> samples;
    // Modifier keys held throughout the script, passed with each pen event.
    unsigned bits;
};

const Script kScripts[] = {
    {"a plain stroke", {std::begin(kScript), std::end(kScript)}, 0},
    // Full pressure at the first drag tapers both ends.
    {"a tapered stroke",
     {{20, 30, 1, 80, 10}, {28, 33, 1, 75, 20}, {40, 38, 1, 65, 30}, {55, 45, 0.9f, 55, 50}, {70, 50, 0.8f, 45, 70},
      {85, 55, 0.7f, 40, 90}, {100, 58, 0.6f, 35, 110}, {112, 60, 0.5f, 30, 130}},
     0},
    {"a tap", {{40, 50, 0.6f, 50, 45}}, 0},
    // Shift: a straight line along the axis the pen settles on.
    {"a constrained line",
     {{20, 30, 0.5f, 80, 10}, {23, 31, 0.5f, 80, 10}, {24, 31.5f, 0.5f, 80, 10}, {40, 35, 0.6f, 70, 20},
      {60, 41, 0.7f, 60, 30}, {80, 44, 0.8f, 50, 40}},
     TpPenEvent::kShift},
};

class PenToCanvas : public ::testing::Test
{
protected:
    // The preset's ranges are written out again as plain numbers in stamp(): radius 2 to 8, flow
    // 0.4 to 1, opacity 1 and tilt factor 2.5. A change here needs the same change there, or the
    // two images stop matching.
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
    // Runs while the fixture's members still exist, so the shared tool, brush and paint state is
    // let go before the objects it may refer to are destroyed.
    void TearDown() override
    {
        TpCanvasNeighbours::install(nullptr);
        TpViewActionNeighbours::install(nullptr);
        TpServiceRegistry::theOne().clear();
        TpDevuroToolManager::resetForTests();
        TpBrush::resetForTests();
        PaintCore.ResetForTests();
    }

    // Starts the paint manager afresh with one 256 by 256 stack and one layer, then sets the view
    // transform. Both ways of painting call it, so they begin from equal canvases. A stack number
    // from an earlier call must not be used after it.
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
        // A turned view rotates about the middle of the canvas, half of 256; an unturned one has
        // its centre at zero.
        t.m_centreX = angle != 0 ? 128 : 0;
        t.m_centreY = angle != 0 ? 128 : 0;
        t.RegenMatrix();
        PaintCore.SetLayerStackTransform(t, stack);
        return stack;
    }

    TpPenEvent pen(const Sample& s, float viewScale, unsigned bits) const
    {
        return TpPenEvent(s.x, s.y, s.pressure, 0, s.elevation, s.azimuth, bits, TpPenEvent::kInputStylus, viewScale);
    }

    // Where a recorded sample reaches the brush: the image-plane fixed point
    // plus half a pixel, on the screen.
    static TpTool::Point reached(const Sample& s, float viewScale, int stack)
    {
        float x = s.x * viewScale, y = s.y * viewScale;
        PaintCore.ScreenToLayerStackCoords(x, y, stack);
        // Cuts the coordinate to steps of 1/256 before the half pixel is added. For example, 10.3
        // becomes 2636 / 256 = 10.296875 and ends as 10.796875. The images are compared by hash,
        // so this small loss has to be reproduced.
        x = std::trunc(x * 256) / 256 + 0.5f;
        y = std::trunc(y * 256) / 256 + 0.5f;
        PaintCore.LayerStackToScreenCoords(x, y, stack);
        return {x, y};
    }
    // A screen point kept in layer-stack coordinates and shown again.
    static TpTool::Point kept(TpTool::Point p, int stack)
    {
        // There and back looks like no change, but the two conversions can alter the last bits of
        // a float. The points that the brush stores in layer coordinates need the same rounding
        // here.
        PaintCore.ScreenToLayerStackCoords(p.x, p.y, stack);
        PaintCore.LayerStackToScreenCoords(p.x, p.y, stack);
        return p;
    }
    // Pressure goes through a 16-bit whole number, cut rather than rounded: 0.5 becomes 32767 /
    // 65535, slightly under a half. Full pressure comes back as exactly 1, which the taper test in
    // points() depends on.
    static float recorded(float pressure) { return float(unsigned(pressure * 65535)) / 65535; }
    // Works out by hand what the brush derives from the preset. At pressure 0.5 the radius is 2 +
    // 3 = 5 and the flow 0.4 + 0.3 = 0.7. Pressure is clamped first, so radius and flow stay
    // within the preset's ranges.
    npc::DrawStampParams stamp(TpTool::Point at, float pressure, float elevation, float azimuth) const
    {
        const float c = std::clamp(pressure, 0.0f, 1.0f);
        npc::DrawStampParams p;
        p.x = at.x;
        p.y = at.y;
        p.radius = 2 + 6 * c;
        p.flow = 0.4f + 0.6f * c;
        p.strokeOpacity = 1;
        p.rotation = azimuth;
        p.stretch = TpBrush::tiltScale(2.5f, elevation);
        p.squish = m_preset->getSquish();
        return p;
    }

    // The points the brush paints for a script, computed here from the
    // samples: tap, tapers and the constraint as the brush applies them.
    std::vector<npc::DrawStampParams> points(const Script& script, float viewScale, int stack) const
    {
        const std::vector<Sample>& s = script.samples;
        const Sample& last = s.back();
        std::vector<npc::DrawStampParams> out;
        if (s.size() == 1) {
            // Two stamps of the zero-pressure radius, 0.1 pixel apart.
            npc::DrawStampParams dot = stamp(kept(reached(s[0], viewScale, stack), stack), recorded(s[0].pressure),
                                             last.elevation, last.azimuth);
            // Just the radius ignores the pressure; the flow still follows it, so a tap at 0.6 has
            // a flow of about 0.76.
            dot.radius = 2;
            out.push_back(dot);
            dot.y += 0.1f;
            out.push_back(dot);
            return out;
        }
        if (script.bits & TpPenEvent::kShift) {
            // The first drag and the next, within 10 pixels of the pen down,
            // decide nothing; the line runs along x from the pen down, which
            // is painted first.
            float startX = reached(s[0], viewScale, stack).x, startY = reached(s[0], viewScale, stack).y;
            // From here the start is in layer coordinates, where the line is held straight. In a
            // turned view the line therefore follows the canvas axis, not the edge of the screen.
            PaintCore.ScreenToLayerStackCoords(startX, startY, stack);
            // In the script, samples 1 and 2 are at most about 4.3 pixels from the pen down, or
            // 8.5 at zoom 2. Sample 3 is the first beyond 10.
            for (size_t i = 3; i < s.size(); ++i) {
                float x = reached(s[i], viewScale, stack).x, y = reached(s[i], viewScale, stack).y;
                PaintCore.ScreenToLayerStackCoords(x, y, stack);
                y = startY;
                PaintCore.LayerStackToScreenCoords(x, y, stack);
                const npc::DrawStampParams p = stamp({x, y}, recorded(s[i].pressure), s[i].elevation, s[i].azimuth);
                // The first stamp has the position of the pen down but the pressure and tilt of
                // sample 3, the one that settled the axis. Six samples thus give four stamps.
                if (i == 3) {
                    npc::DrawStampParams first = p;
                    const TpTool::Point start = kept(reached(s[0], viewScale, stack), stack);
                    first.x = start.x;
                    first.y = start.y;
                    out.push_back(first);
                }
                out.push_back(p);
            }
            return out;
        }
        // Exact equality is intended: full pressure at the first drag starts the taper, and
        // anything less paints the pressures as they come.
        const bool tapered = recorded(s[1].pressure) == 1.0f;
        const float factors[] = {0.05f, 0.1f, 0.25f, 0.5f, 0.813f, 0.9f};
        float lastPressure = 0;
        // Starts at the first drag, so the pen down gives no stamp of its own: the plain stroke's
        // six samples make five.
        for (size_t i = 1; i < s.size(); ++i) {
            const size_t n = i - 1;
            // The factors cover the first six drags and the seventh has its full pressure. The
            // first drag at pressure 1 becomes 0.05, a radius of 2.3. The n <= 5 test also keeps
            // the index inside the table.
            lastPressure = recorded(s[i].pressure) * (tapered && n <= 5 ? factors[n] : 1.0f);
            out.push_back(stamp(reached(s[i], viewScale, stack), lastPressure, s[i].elevation, s[i].azimuth));
        }
        if (tapered) {
            // The stroke runs out over one more segment length.
            const TpTool::Point l = kept(reached(s[s.size() - 1], viewScale, stack), stack);
            const TpTool::Point p = kept(reached(s[s.size() - 2], viewScale, stack), stack);
            // Four extra stamps carry on in the direction of the last segment, a quarter of its
            // length apart. At zoom 1 that segment is 12 across and 2 down the script's axes, so
            // the steps are 3 and 0.5. Pressure falls from 0.5 to 0.4, 0.25, 0.1 and 0, ending at
            // the smallest radius of 2.
            const float ends[] = {0.8f, 0.5f, 0.2f, 0.0f};
            for (int i = 1; i <= 4; ++i)
                out.push_back(stamp({l.x + (l.x - p.x) * 0.25f * float(i), l.y + (l.y - p.y) * 0.25f * float(i)},
                                    lastPressure * ends[i - 1], last.elevation, last.azimuth));
        }
        return out;
    }

    // The samples given straight to the paint manager, as the brush computes
    // them.
    std::string direct(const Script& script, float viewScale, float angle)
    {
        const int stack = canvas(viewScale, angle);
        // Read after canvas() has reset the paint manager, so values from an earlier run do not
        // carry over.
        BrushParameters brush = PaintCore.GetBrushParameters();
        brush.color = TpBrush::m_color;
        StrokeParameters stroke = PaintCore.GetStrokeParameters();
        stroke.interpolationType = (script.bits & TpPenEvent::kShift) ? StrokeParameters::eInterpolateStraight
                                                                       : StrokeParameters::eInterpolateSmooth;
        // Without jitter the colour is the same from run to run, which a comparison by hash needs.
        stroke.colorJitterH = stroke.colorJitterS = stroke.colorJitterL = 0;
        PaintCore.SetPaintApplication(PaintManager::ApplicationMethod(0));
        PaintCore.SetBrushParameters(brush, true);
        PaintCore.SetStrokeParameters(stroke);
        PaintCore.BeginOperation();
        PaintCore.BeginBrushStroke();
        const std::vector<npc::DrawStampParams> all = points(script, viewScale, stack);
        // Even a tap gives two points; fewer would mean that the script was not turned into a
        // stroke.
        EXPECT_GE(all.size(), 2u);
        for (const npc::DrawStampParams& p : all)
            PaintCore.AddStrokePoint(p, true, false);
        PaintCore.EndBrushStroke();
        PaintCore.EndOperation(true);
        return imageHash(PaintCore.GetCurrentLayerImage(stack));
    }

    std::string throughTheView(const Script& script, float viewScale, float angle)
    {
        const int stack = canvas(viewScale, angle);
        // Must agree with the scale canvas() put in the stack's transform and the one given to
        // each pen event, since reached() uses a single value for all of them.
        m_view.setViewScale(viewScale);
        TpDevuroToolManager::instance(); // the brush, active
        const std::vector<Sample>& s = script.samples;
        m_view.onPenDown(pen(s[0], viewScale, script.bits));
        for (size_t i = 1; i < s.size(); ++i) {
            m_clock.advance(0.008);
            m_view.onPenDrag(pen(s[i], viewScale, script.bits));
        }
        // The pen up repeats the last sample's position, so it adds no new place to the stroke.
        // This is why points() has no entry for it.
        m_view.onPenUp(pen(s.back(), viewScale, script.bits));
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

// Runs the four scripts in two views and compares hashes, so the images must agree exactly and not
// just closely. The tool manager is reset between the two paintings so that the pen starts with a
// new brush tool.
TEST_F(PenToCanvas, ThePenPaintsWhatTheStrokeRendererPaints)
{
    const struct
    {
        const char* name;
        float scale, angle;
    } views[] = {{"zoom 1", 1, 0}, {"zoom 2 turned 30 degrees", 2, 30}};
    for (const Script& script : kScripts)
        for (const auto& v : views) {
            SCOPED_TRACE(std::string(script.name) + ", " + v.name);
            const std::string expected = direct(script, v.scale, v.angle);
            TpDevuroToolManager::resetForTests();
            EXPECT_EQ(throughTheView(script, v.scale, v.angle), expected);
            // Two runs that both ended without an image would agree as well; this rules that out.
            EXPECT_NE(expected, imageHash(nullptr));
            TpDevuroToolManager::resetForTests();
        }
}

// Counts the stroke calls and preview stamps that reach the engine.
class CountingSink : public TpStrokeSink
{
public:
    // Each override counts and then passes the call on, so a stroke that was wrongly let through
    // would still reach the engine and show in the image hash too.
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

TEST_F(PenToCanvas, APressWhereTheBrushMayNotPaintIsRefused)
{
    TpTwoSelectedLayers two;
    for (const TpRefusedLayerCase& c : tpRefusedLayerCases()) {
        SCOPED_TRACE(c.name);
        const int stack = canvas(1, 0);
        c.make(stack);
        TpToolNeighbours::install(c.twoSelected ? &two : nullptr);
        // Taken after the case has prepared its layer, so the comparison at the end covers the pen
        // events alone.
        const std::string before = imageHash(PaintCore.GetCurrentLayerImage(stack));
        TpDevuroToolManager::resetForTests();
        TpDevuroToolManager::instance();
        CountingSink sink;
        TpStrokeSink::install(&sink);
        // The view is shared by the cases in this loop. Clearing its log keeps a cursor call from
        // the previous case from satisfying the check below.
        m_view.m_log.clear();
        m_view.onPenMoveInAir(pen(kScript[0], 1, 0));
        m_view.onPenDown(pen(kScript[0], 1, 0));
        m_view.onPenDrag(pen(kScript[1], 1, 0));
        m_view.onPenUp(pen(kScript[1], 1, 0));
        // The sink is local to this pass of the loop and has to be uninstalled before it goes out
        // of scope. Its counts remain readable for the checks that follow.
        TpStrokeSink::install(nullptr);
        TpToolNeighbours::install(nullptr);
        EXPECT_GE(m_view.count("setCursor 33"), 1);
        EXPECT_EQ(sink.m_strokeCalls, 0);
        EXPECT_EQ(sink.m_previews, 0) << "no preview where the brush may not paint";
        EXPECT_TRUE(m_view.isCullingEnabled()) << "a refused press leaves culling on";
        EXPECT_FALSE(PaintCore.InBrushStroke());
        EXPECT_EQ(imageHash(PaintCore.GetCurrentLayerImage(stack)), before);
    }
}

} // namespace
