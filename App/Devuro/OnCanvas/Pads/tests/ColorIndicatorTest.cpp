// The colour pad's indicator: its disc, taps as clicks, drags beyond the
// touch slop as luminance or saturation edits of 1.0 per 500 points with the
// value in the heads-up text, the reports to its listener, and when its
// picture is made again.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ColourPadRig.h"
#include "TpColorIndicator.h"
#include "TpColorListeners.h"

namespace {

// Serves as both kinds of listener, so one object shows whether a gesture ended as a click or as
// colour reports. Colours are kept in the order they arrive.
class Listener : public OnClickListener, public IColorChangedListener
{
public:
    void onClick(TpView*) override { ++m_clicks; }
    void onColorChanging(const PaintColor& c) override { m_changing.push_back(c); }
    void onColorChanged(const PaintColor& c) override { m_changed.push_back(c); }

    int m_clicks = 0;
    std::vector<PaintColor> m_changing;
    std::vector<PaintColor> m_changed;
};

// An indicator at the view's corner in the colour, its pictures loaded, and a
// listener of both kinds.
struct Indicator
{
    explicit Indicator(float scale = 1, PaintColor colour = PaintColor(0.5f, 0.5f, 0.5f, 1)) : rig(scale)
    {
        view.setOnClickListener(&listener);
        view.setOnColorChangedListener(&listener);
        view.setColor(colour);
        view.setVisible(true);
    }

    // Press at the disc's centre, drags by the offsets from it, release at the
    // last point.
    void gesture(const std::vector<std::pair<int, int>>& offsets)
    {
        // The picture is 95 wide and the view sits at (0, 0), so (47, 47) is the disc's centre.
        // Each offset counts from there, not from the point before; an empty list is a plain tap.
        float x = 47, y = 47;
        view.OnPenDown(rig.at(x, y));
        for (const auto& d : offsets) {
            x = 47.0f + float(d.first);
            y = 47.0f + float(d.second);
            view.OnPenDrag(rig.at(x, y));
        }
        view.OnPenUp(rig.at(x, y));
    }

    // The rig comes first because the view needs its surroundings, and the view comes last so that
    // it is destroyed before the listener whose address it was given.
    ColourPadRig rig;
    Listener listener;
    TpColorIndicator view{TpViewPoint(0, 0), 1};
};

void setPreference(const wchar_t* name, bool on)
{
    *qoUserPreferenceBool::sCreate(name, false, 0) = on;
}

} // namespace

TEST(ColorIndicator, TheDiscIsRadius25AboutItsCentre)
{
    Indicator f;
    f.view.layout(TpViewPoint(100, 200));
    const struct { const char* name; float x, y; bool hit; } cases[] = {
        {"centre", 147, 247, true},
        {"24 right", 171, 247, true},
        {"25 right is the edge, outside", 172, 247, false},
        {"rounded in", 171.4f, 247, true},
        {"rounded out", 171.5f, 247, false},
        {"15, 20 away: 625", 162, 267, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(f.view.onHitTest(f.rig.at(c.x, c.y)), c.hit) << c.name;
    f.view.setVisible(false);
    EXPECT_FALSE(f.view.onHitTest(f.rig.at(147, 247))) << "hidden";
}

// The slop is 16 at density 1 and 32 at density 2, and the move must exceed it: exactly 16 or 32
// stays a tap. Each case shows one outcome or the other, a colour report or a click.
TEST(ColorIndicator, ADragStartsBeyondTheSlopOfTheDensity)
{
    const struct { const char* name; float scale; int dx, dy; bool drags; } cases[] = {
        {"16 across", 1, 16, 0, false},
        {"17 across", 1, 17, 0, true},
        {"16 up", 1, 0, -16, false},
        {"17 down", 1, 0, -17, true},
        {"32 at density 2", 2, 32, 0, false},
        {"33 at density 2", 2, 0, 33, true},
    };
    for (const auto& c : cases) {
        Indicator f(c.scale);
        f.gesture({{c.dx, c.dy}});
        EXPECT_EQ(f.listener.m_changed.size(), c.drags ? 1u : 0u) << c.name;
        EXPECT_EQ(f.listener.m_clicks, c.drags ? 0 : 1) << c.name << ": a move within the slop is still a tap";
    }
}

// The larger distance of the first move past the slop decides: across edits saturation, up or down
// edits luminance, and equal distances give luminance. A preference for one of the two overrides
// the direction, as (20, 5) shows with luminance only.
TEST(ColorIndicator, TheFirstMoveChoosesWhatTheDragEdits)
{
    // The colour is a grey of lightness 0.5 and saturation 0: the first step
    // shows the value chosen.
    const struct { const char* name; int dx, dy; const wchar_t* only; const char* shown; } cases[] = {
        {"mostly across: saturation", 20, 5, nullptr, "Saturation: 0%"},
        {"mostly up: luminance", 5, 20, nullptr, "Luminance: 50%"},
        {"diagonal: luminance", 17, -17, nullptr, "Luminance: 50%"},
        {"luminance only", 20, 5, L"Enable Color Brightness Only", "Luminance: 50%"},
        {"saturation only", 5, 20, L"Enable Color Saturation Only", "Saturation: 0%"},
    };
    for (const auto& c : cases) {
        Indicator f;
        if (c.only) {
            // The combined preference is switched off first, so that the single one decides.
            setPreference(L"Enable Color Brightness Saturation", false);
            setPreference(c.only, true);
        }
        // Empties the texts collected so far, so that the comparison sees this gesture only.
        f.rig.takeHUD();
        f.gesture({{c.dx, c.dy}});
        // That first move shows the value without changing it, and the release adds the hide.
        EXPECT_EQ(f.rig.takeHUD(), (std::vector<std::string>{c.shown, "hide"})) << c.name;
    }
}

// The offset of 17 only starts the drag; edits count from there. Going on to 267 is 250 points,
// 250 / 500 = 0.5, so 0.5 becomes 1.0. Going to 767 would add 1.5 and is held at 1. For (3, 13)
// the step is (3, -4): the larger component is taken with its sign, -4 / 500 = -0.008, which gives
// 0.492.
TEST(ColorIndicator, FiveHundredPointsMakeOneAndTheLargerComponentWins)
{
    // Luminance from a grey of 0.5: the drag starts at 17 up, then steps.
    struct Case { const char* name; std::vector<std::pair<int, int>> path; float grey; const char* lastShown; };
    const Case cases[] = {
        {"250 up: +0.5", {{0, 17}, {0, 267}}, 1.0f, "Luminance: 100%"},
        {"stops at 1", {{0, 17}, {0, 767}}, 1.0f, "Luminance: 100%"},
        {"stops at 0", {{0, 17}, {0, -983}}, 0.0f, "Luminance: 0%"},
        {"(+3, -4): -0.008", {{0, 17}, {3, 13}}, 0.492f, "Luminance: 49%"},
        {"(-4, +3): -0.008", {{0, 17}, {-4, 20}}, 0.492f, "Luminance: 49%"},
        {"(+4, +4): the tie takes x", {{0, 17}, {4, 21}}, 0.508f, "Luminance: 51%"},
    };
    for (const Case& c : cases) {
        Indicator f;
        f.rig.takeHUD();
        f.gesture(c.path);
        ASSERT_EQ(f.listener.m_changed.size(), 1u) << c.name;
        const PaintColor got = f.listener.m_changed[0];
        EXPECT_NEAR(got.r, c.grey, 1e-5) << c.name;
        EXPECT_NEAR(got.b, c.grey, 1e-5) << c.name;
        EXPECT_EQ(got.a, 1.0f) << c.name;
        const std::vector<std::string> hud = f.rig.takeHUD();
        ASSERT_GE(hud.size(), 2u) << c.name;
        // The last text is the hide made by the release, so the final value is the one before it.
        EXPECT_EQ(hud[hud.size() - 2], c.lastShown) << c.name;
        EXPECT_EQ(f.view.color(), got) << c.name << ": the disc keeps the colour reported";
    }
}

// The starting move edits nothing, so the text shows the lightness as it was set: 99.4 rounds to
// 99, 99.5 to 100 and 0.4 to 0.
TEST(ColorIndicator, ThePercentageIsRoundedToTheNearest)
{
    const struct { float lightness; const char* shown; } cases[] = {
        {0.994f, "Luminance: 99%"}, {0.995f, "Luminance: 100%"}, {0.004f, "Luminance: 0%"}};
    for (const auto& c : cases) {
        Indicator f(1, PaintColor(c.lightness, c.lightness, c.lightness, 1));
        f.rig.takeHUD();
        f.gesture({{0, 17}});
        EXPECT_EQ(f.rig.takeHUD().at(0), c.shown) << c.lightness;
    }
}

TEST(ColorIndicator, ATapIsOneClickAndADragOnlyColourReports)
{
    {
        Indicator tap;
        tap.gesture({});
        EXPECT_EQ(tap.listener.m_clicks, 1);
        EXPECT_TRUE(tap.listener.m_changing.empty());
        EXPECT_TRUE(tap.listener.m_changed.empty());
    }
    {
        Indicator drag;
        drag.gesture({{0, 17}, {0, 30}, {0, 40}});
        EXPECT_EQ(drag.listener.m_clicks, 0);
        // The move that starts the drag reports too, although it leaves the colour as it was.
        EXPECT_EQ(drag.listener.m_changing.size(), 3u) << "one per step";
        ASSERT_EQ(drag.listener.m_changed.size(), 1u) << "one at release";
        EXPECT_EQ(drag.listener.m_changing.back(), drag.listener.m_changed[0]);
    }
    // Once past the slop the gesture stays a drag: returning to the press point is an edit of -17
    // / 500 = -0.034, not a tap.
    Indicator still;
    still.gesture({{0, 17}, {0, 0}});
    EXPECT_EQ(still.listener.m_changed.size(), 1u) << "a drag back to the start still reports";
}

// The drag to y = 90 is 43 points from the press, well past the slop, so it would report a colour
// if the view were enabled. The false answers leave the events to others.
TEST(ColorIndicator, ADisabledIndicatorTakesNothing)
{
    Indicator f;
    f.view.enable(false);
    EXPECT_FALSE(f.view.OnPenDown(f.rig.at(47, 47)));
    EXPECT_FALSE(f.view.OnPenDrag(f.rig.at(47, 90)));
    EXPECT_FALSE(f.view.OnPenUp(f.rig.at(47, 90)));
    EXPECT_EQ(f.listener.m_clicks, 0);
    EXPECT_TRUE(f.listener.m_changed.empty());
}

// Compares the picture objects, not their pixels: setting an equal colour must keep the same
// object, while a change of alpha alone is enough for a new one.
TEST(ColorIndicator, TheDiscIsMadeAgainOnlyForAnotherColour)
{
    Indicator f;
    ilVQMemoryImg* shown = f.view.getImage().get();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getWidth(), 95);
    f.view.setColor(PaintColor(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(f.view.getImage().get(), shown) << "the same colour";
    f.view.setColor(PaintColor(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_NE(f.view.getImage().get(), shown) << "another alpha";
}

TEST(ColorIndicator, PicturesFollowTheDensityAndMasksMustBeAlpha)
{
    {
        Indicator f;
        f.rig.m_view.setViewScale(2);
        f.rig.m_viewNeighbours.m_viewScale = 2;
        // Both densities are set before this call, which loads the pictures again: 2 × 95 = 190
        // pixels wide.
        f.view.OnResolutionChanged();
        ASSERT_TRUE(f.view.getImage());
        EXPECT_EQ(f.view.getImage()->getWidth(), 190);
    }

    // A mask of three channels is no mask: there is no disc, while gestures
    // still report colours.
    for (int channels : {2, 3}) {
        Indicator g;
        g.rig.m_artwork.m_replaced["color_puck_indicator_mask.png"] =
            qo::Reference<ilVQMemoryImg>(new ilVQMemoryImg(ilSize(95, 95, 1, channels), ilUChar, ilInterleaved));
        // The indicator was built with the usual mask, so the replaced one takes effect only when
        // this call loads the pictures again.
        g.view.OnResolutionChanged();
        EXPECT_FALSE(g.view.getImage()) << channels;
        g.gesture({{0, 17}});
        EXPECT_EQ(g.listener.m_changed.size(), 1u) << channels;
    }
}
