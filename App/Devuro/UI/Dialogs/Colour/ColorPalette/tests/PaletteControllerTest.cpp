/*
 * Runs the palette controller against a pane that only writes down what it is asked, and a
 * listener that writes down what the controller says. A test sets a style, shows the palette,
 * calls the handlers that the pane's gestures would reach, and compares the logs and the
 * controller's state. The logs are lines of text, so an exact comparison also checks the order and
 * that nothing else was said. The presets, the tool manager and the brush's colour are shared by
 * the whole program, so they are put back after use. The last test adds the tools and the windows
 * that show the brush's colour.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "TpBrush.h"
#include "TpCanvasNeighbours.h"
#include "TpColorPaletteController.h"
#include "TpColorPaletteView.h"
#include "TpColorPresets.h"
#include "TpDevuroToolManager.h"
#include "TpEyeDropperTool.h"
#include "TpHeadlessRazereVivaController.h"
#include "TpQColorEditorWindowController.h"
#include "TpToolNeighbours.h"
#include "ilVQMemoryImg.h"
#include "qoPersistentData.h"
#include "qoUITimer.h"

namespace {

using Style = TpColorPaletteController::PaletteStyle;
using Stops = TpColorPaletteController::Stops;

const PaintColor kTransparent(0, 0, 0, 0);

std::string text(const PaintColor& c)
{
    std::ostringstream out;
    // The stream's default six digits print 0.2f as 0.2, so the expected lines can be written with
    // plain numbers.
    out << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
    return out.str();
}

// The pane as a log of what the controller asks of it.
class RecordingView : public TpColorPaletteView
{
public:
    bool isRealized() const override { return m_realized; }
    // The state changes along with the log, because the controller asks for it back to decide
    // whether the pane still has to be made.
    void realize() override { m_realized = true, add("realize"); }
    bool isShown() const override { return m_shown; }
    void show() override { m_shown = true, add("show"); }
    void hide() override { m_shown = false, add("hide"); }
    void updateColorChip(int chip, const qo::Reference<ilVQMemoryImg>& image) override
    {
        add("flat chip " + std::to_string(chip) + size(image));
    }
    void updateGradientColorChip(int chip, const qo::Reference<ilVQMemoryImg>& image) override
    {
        add("gradient chip " + std::to_string(chip) + size(image));
    }
    void updateFlatColorCursor(const qo::Reference<ilVQMemoryImg>& image) override
    {
        add("flat cursor" + size(image));
    }
    void updateGradientColorCursor(const qo::Reference<ilVQMemoryImg>& image) override
    {
        add("gradient cursor" + size(image));
    }
    void resetColorChips() override { add("reset flat chips"); }
    void resetGradientColorChips() override { add("reset gradient chips"); }
    void updateColorPalette(const PaintColor& c) override { add("palette " + text(c)); }
    void updateColorTransparencyButton(const PaintColor& c) override { add("transparency " + text(c)); }
    void updateColorOpacity(int percent) override { add("opacity " + std::to_string(percent)); }
    void setColorOpacityRegulatorStyle(int style) override { add("regulator " + std::to_string(style)); }
    void setColorFlatChipsLayoutVisible(bool v) override { add(v ? "flat library on" : "flat library off"); }
    void setColorGradientChipsLayoutVisible(bool v) override
    {
        // Remembered for isColorGradientChipsLayoutVisible, so that the controller gets a true
        // answer back.
        m_gradientShown = v;
        add(v ? "gradient library on" : "gradient library off");
    }
    bool isColorGradientChipsLayoutVisible() const override { return m_gradientShown; }
    void updatePanePosition(double x, double y) override
    {
        // The position is cut to whole numbers for the log.
        add("position " + std::to_string(int(x)) + " " + std::to_string(int(y)));
    }
    void updatePaneContainers(bool fromSwitch) override { add(fromSwitch ? "arrange from switch" : "arrange"); }
    void breakFadingOut() override { add("break fade"); }

    // Looks for a whole line anywhere in the log; tests that care for the order compare m_log
    // itself.
    bool has(const std::string& line) const
    {
        for (const std::string& l : m_log)
            if (l == line)
                return true;
        return false;
    }

    std::vector<std::string> m_log;

private:
    void add(const std::string& line) { m_log.push_back(line); }
    static std::string size(const qo::Reference<ilVQMemoryImg>& image)
    {
        // The size goes into the line, as in "flat chip 8 35x35", and a null image reads "none".
        return image ? " " + std::to_string(image->getWidth()) + "x" + std::to_string(image->getHeight()) : " none";
    }

    // A new view is a pane not yet made, hidden and without its gradient library.
    bool m_realized = false, m_shown = false, m_gradientShown = false;
};

// What the palette says to whoever opened it.
struct Listener
{
    void colour(const PaintColor& c) { m_log.push_back("colour " + text(c)); }
    void background(const PaintColor& c) { m_log.push_back("background " + text(c)); }
    void gradient(const Stops& s) { m_log.push_back("gradient of " + std::to_string(s.size())); }
    void shown() { m_log.push_back("shown"); }
    void closed() { m_log.push_back("closed"); }

    std::vector<std::string> m_log;
};

// Stops of one colour, evenly spread, that differ only in alpha: four alphas give the positions 0,
// 1/3, 2/3 and 1.
Stops stops(std::initializer_list<float> alphas)
{
    Stops s;
    float at = 0;
    for (float a : alphas) {
        s.push_back({PaintColor(0.25f, 0.5f, 0.75f, a), at});
        at += 1.0f / (alphas.size() - 1);
    }
    // Adding up a third three times need not give exactly 1, so the end is set outright. The list
    // must not be empty, as back() needs an element.
    s.back().position = 1;
    return s;
}

class PaletteController : public testing::Test
{
protected:
    PaletteController()
    {
        // The presets are one object for the whole program; the reset here and in the destructor
        // keeps a preset changed by one test out of the next.
        TpColorPresets::theOne()->reset();
        m_canvas = std::make_unique<TpHeadlessRazereVivaController>(400, 300);
        // The alpha of 0.8 is the opacity of 80 that the tests expect later.
        m_canvas->setLastColor(PaintColor(0.2f, 0.4f, 0.6f, 0.8f));
        m_palette = std::make_unique<TpColorPaletteController>();
        m_palette->setView(&m_view);
        listen(*m_palette);
    }
    ~PaletteController() override { TpColorPresets::theOne()->reset(); }

    void listen(TpColorPaletteController& p)
    {
        using L = Listener;
        p.colorChanged.addCallback(new qoRTB::FunctionArgMember<const PaintColor&, L>(&m_heard, &L::colour), m_client);
        p.backgroundColorChanged.addCallback(
            new qoRTB::FunctionArgMember<const PaintColor&, L>(&m_heard, &L::background), m_client);
        p.gradientChanged.addCallback(new qoRTB::FunctionArgMember<const Stops&, L>(&m_heard, &L::gradient), m_client);
        p.shown.addCallback(new qoRTB::FunctionVoidMember<L>(&m_heard, &L::shown), m_client);
        p.closed.addCallback(new qoRTB::FunctionVoidMember<L>(&m_heard, &L::closed), m_client);
    }

    // Shows the palette and fires its popup timer by hand, so that the pointer is accepted without
    // a wait. The style is set first because the showing depends on it. Both logs are cleared at
    // the end, so a test sees only what it causes itself.
    void showInStyle(Style style)
    {
        m_palette->setPaletteStyle(style);
        m_palette->onShow();
        m_palette->popupTimer().sendSignal();
        m_view.m_log.clear();
        m_heard.m_log.clear();
    }

    std::unique_ptr<TpHeadlessRazereVivaController> m_canvas;
    RecordingView m_view;
    Listener m_heard;
    qoRTB::SignalClient m_client;
    // Declared last and so destroyed first, while the view and the listener it points to still
    // exist.
    std::unique_ptr<TpColorPaletteController> m_palette;
};

} // namespace

TEST_F(PaletteController, TheTransparencyButtonTwiceReturnsToTheCanvasViewsLastColour)
{
    showInStyle(Style::kBrushStyle);
    EXPECT_EQ(m_palette->currentColor(), PaintColor(0.2f, 0.4f, 0.6f, 0.8f));

    m_palette->onButtonColorTransparency();
    EXPECT_EQ(m_palette->currentColor(), kTransparent);
    EXPECT_EQ(m_palette->opacity(), 0);
    EXPECT_TRUE(m_view.has("transparency (0.2, 0.4, 0.6, 0.8)")) << "the button offers the way back";

    // The canvas now offers only transparent, so the second press can return to the colour only if
    // the palette kept it at the first.
    m_canvas->setLastColor(kTransparent); // the eraser, as the posted action makes it
    m_palette->onButtonColorTransparency();
    EXPECT_EQ(m_palette->currentColor(), PaintColor(0.2f, 0.4f, 0.6f, 0.8f));
    EXPECT_EQ(m_palette->opacity(), 80);
    EXPECT_EQ(m_heard.m_log,
              (std::vector<std::string>{"colour (0, 0, 0, 0)", "colour (0.2, 0.4, 0.6, 0.8)"}));
}

TEST_F(PaletteController, CheckColorTakesTheOpacityAndMakesTheColourOpaqueOnlyForAGradientStop)
{
    PaintColor brush(0.2f, 0.3f, 0.00005f, 0.6f);
    m_palette->checkColor(brush);
    EXPECT_EQ(brush, PaintColor(0.2f, 0.3f, 0.00005f, 0.6f)) << "brush style leaves it";

    m_palette->setPaletteStyle(Style::kGradientStyle);
    PaintColor stop(0.2f, 0.3f, 0.00005f, 0.6f);
    m_palette->checkColor(stop);
    // The tiny blue becomes 0, and the alpha of 0.6 moves into the opacity as 60, which leaves the
    // stop's colour opaque.
    EXPECT_EQ(stop, PaintColor(0.2f, 0.3f, 0, 1));
    EXPECT_EQ(m_palette->opacity(), 60);

    PaintColor opaque(0.5f, 0.5f, 0.5f, 1);
    // An alpha of 1 says nothing about the stop's opacity; taking it over would undo the 60 set
    // above.
    m_palette->checkColor(opaque);
    EXPECT_EQ(m_palette->opacity(), 60) << "an opaque colour keeps the stop's opacity";
}

TEST_F(PaletteController, AGradientPresetMakesTheStopNextToItsEndActive)
{
    showInStyle(Style::kGradientStyle);
    struct Case
    {
        Stops preset;
        int active;
    } const cases[] = {{stops({1, 1}), 1}, {stops({1, 0.5f, 1}), 1}, {stops({1, 1, 0.3f, 1}), 2}};
    for (const Case& c : cases) {
        // Chips count from 1 and presets from 0, so preset 4 is chip 5.
        ASSERT_TRUE(TpColorPresets::theOne()->setGradientColor(4, c.preset));
        m_heard.m_log.clear();
        m_palette->onUpdateActiveGradientColor(5);
        EXPECT_EQ(m_palette->activeStop(), c.active) << c.preset.size();
        EXPECT_EQ(m_palette->currentGradient(), c.preset) << c.preset.size();
        // The opacity is the active stop's alpha in rounded percent: 0.5 gives 50 and 0.3 gives
        // 30.
        EXPECT_EQ(m_palette->opacity(), int(c.preset[c.active].color.a * 100 + 0.5f)) << c.preset.size();
        // The whole gradient is said once, with no separate message for the active stop's colour.
        EXPECT_EQ(m_heard.m_log, (std::vector<std::string>{"gradient of " + std::to_string(c.preset.size())}));
    }
}

TEST_F(PaletteController, AFlatPresetInGradientStyleGivesItsAlphaToTheStopRoundedToThePercent)
{
    showInStyle(Style::kGradientStyle);
    // Starts with stop 1 active and opaque. The cases run on from each other, and the first one
    // relies on the opacity of 100 set here.
    m_palette->setGradientColor(1, stops({1, 1}));
    struct Case
    {
        const char* name;
        PaintColor preset;
        int opacity;
        float stopAlpha;
    } const cases[] = {
        {"opaque keeps the opacity", PaintColor(0.3f, 0.3f, 0.3f, 1), 100, 1},
        {"half", PaintColor(0.4f, 0.4f, 0.4f, 0.5f), 50, 0.5f},
        {"0.57 is 57, not 56", PaintColor(0.6f, 0.6f, 0.6f, 0.57f), 57, 0.57f},
    };
    for (const Case& c : cases) {
        // Preset 2 is chip 3, pressed on the next line.
        ASSERT_TRUE(TpColorPresets::theOne()->setFlatColor(2, c.preset));
        m_palette->onUpdateActiveColor(3);
        // The float nearest 0.57 lies just below it, so a percent worked out in double and cut off
        // would be 56.
        EXPECT_EQ(m_palette->opacity(), c.opacity) << c.name;
        // The colour itself stays opaque; the preset's alpha goes to the opacity and from there
        // into the stop.
        EXPECT_EQ(m_palette->currentColor(), PaintColor(c.preset.r, c.preset.g, c.preset.b, 1)) << c.name;
        EXPECT_FLOAT_EQ(m_palette->currentGradient()[1].color.a, c.stopAlpha) << c.name;
    }
}

TEST_F(PaletteController, AStopOfAlpha057ShowsAsFiftySeven)
{
    m_palette->setPaletteStyle(Style::kGradientStyle);
    Stops s = stops({1, 0.57f});
    m_palette->setGradientColor(1, s);
    EXPECT_EQ(m_palette->opacity(), 57);
    // A later change of the stop's colour writes 0.57 back, not 0.56.
    m_palette->onUpdateColor(PaintColor(1, 0, 0, 1), true);
    // The new colour came with an alpha of 1, so the 0.57 has to come from the opacity: 0.57
    // became 57 percent and goes back as 0.57.
    EXPECT_FLOAT_EQ(m_palette->currentGradient()[1].color.a, 0.57f);
}

TEST_F(PaletteController, AShowingBlocksThePointerUntilItsTimerAndClosingBlocksItAgain)
{
    // There is no window to move yet, so the position is held back until the showing has made one.
    m_palette->setPanePosition(300, 200);
    EXPECT_FALSE(m_view.isRealized()) << "kept for the first showing";
    m_palette->onShow();
    // The window has to exist before the other calls reach the pane, so this line must be the very
    // first.
    EXPECT_EQ(m_view.m_log.front(), "realize");
    EXPECT_TRUE(m_view.has("position 300 200"));
    EXPECT_TRUE(m_view.isShown());
    // The pane is already on show here but takes no pointer events until the popup timer fires.
    EXPECT_FALSE(m_palette->canAcceptMouseEvent());
    m_palette->popupTimer().sendSignal();
    EXPECT_TRUE(m_palette->canAcceptMouseEvent());

    m_view.m_log.clear();
    m_palette->setPanePosition(100, 50);
    // The exact log shows that the move is a single call, without a second showing or a new
    // arrangement.
    EXPECT_EQ(m_view.m_log, (std::vector<std::string>{"position 100 50"})) << "a realized pane moves at once";

    EXPECT_TRUE(m_palette->hideColorPalettePane());
    EXPECT_FALSE(m_palette->canAcceptMouseEvent());
    EXPECT_EQ(m_heard.m_log, (std::vector<std::string>{"shown", "closed"}));
    m_heard.m_log.clear();
    // The answer tells whether there was anything to hide; a second call must not say "closed"
    // again.
    EXPECT_FALSE(m_palette->hideColorPalettePane()) << "already hidden";
    EXPECT_TRUE(m_heard.m_log.empty());
}

TEST_F(PaletteController, AShowingStartsFromTheCanvasColourOrFromBlackBeforeTheFirstCanvasView)
{
    m_canvas->setLastColor(PaintColor(0.1f, 0.9f, 0.1f, 1));
    m_palette->onShow();
    EXPECT_EQ(m_palette->currentColor(), PaintColor(0.1f, 0.9f, 0.1f, 1));

    m_palette->onClose();
    // Takes the canvas view away; the check below makes sure that no other one is current, or the
    // black would prove nothing.
    m_canvas.reset();
    ASSERT_EQ(TpRazereVivaController::currentRazereVivaController(), nullptr);
    // A new controller is needed, as the fixture's has already taken a colour from the canvas.
    TpColorPaletteController early;
    RecordingView view;
    early.setView(&view);
    early.onShow();
    EXPECT_EQ(early.currentColor(), PaintColor(0, 0, 0, 1));
    // The first press gives transparent, the second the last colour, which without a canvas is the
    // black it started from.
    early.onButtonColorTransparency();
    early.onButtonColorTransparency();
    EXPECT_EQ(early.currentColor(), PaintColor(0, 0, 0, 1)) << "the last colour is black too";
}

TEST_F(PaletteController, WithoutAPaneNothingIsShownNorSaidButTheStateChanges)
{
    TpColorPaletteController bare;
    Listener heard;
    qoRTB::SignalClient client;
    bare.shown.addCallback(new qoRTB::FunctionVoidMember<Listener>(&heard, &Listener::shown), client);
    // With no view set the call has to return quietly: the palette stays invisible and "shown" is
    // not sent.
    bare.onShow();
    EXPECT_FALSE(bare.isVisible());
    EXPECT_TRUE(heard.m_log.empty());
    EXPECT_TRUE(bare.getFlatColorChipsImage().empty());
    bare.onButtonColorTransparency();
    // The colour is the controller's own state and changes without a pane to draw it.
    EXPECT_EQ(bare.currentColor(), kTransparent);
}

TEST_F(PaletteController, ABackgroundShowingReportsToTheBackgroundAndClosesBackToTheBrush)
{
    // This style holds for one showing only and lies over the brush style, which effectiveStyle
    // gives again after the close.
    m_palette->setPaletteMomentStyle(Style::kBackgroundStyle);
    m_palette->setColor(PaintColor(1, 1, 1, 1), false);
    m_palette->onShow();
    // Style 1 shows neither the transparency button nor the opacity regulator.
    EXPECT_TRUE(m_view.has("regulator 1"));
    m_palette->onUpdateActiveColor(9); // black
    EXPECT_EQ(m_heard.m_log.back(), "background (0, 0, 0, 1)");

    m_heard.m_log.clear();
    m_palette->onClose();
    EXPECT_EQ(m_palette->effectiveStyle(), Style::kBrushStyle);
    // The colour goes back to the canvas view's last one, not to the white set above or the black
    // chosen since.
    EXPECT_EQ(m_palette->currentColor(), PaintColor(0.2f, 0.4f, 0.6f, 0.8f));
    EXPECT_EQ(m_heard.m_log, (std::vector<std::string>{"closed"})) << "no colour is said";
}

TEST_F(PaletteController, ChipsAreMadeAtTheirSizesAndASavedColourReachesItsPresetAndChip)
{
    showInStyle(Style::kBrushStyle);
    const TpColorPaletteController::Images flat = m_palette->getFlatColorChipsImage();
    // Ten pictures: the current chip at index 0, 105 by 28, and the nine presets of 35 by 35 after
    // it.
    ASSERT_EQ(flat.size(), 10u);
    EXPECT_EQ(flat[0]->getWidth(), 105);
    EXPECT_EQ(flat[0]->getHeight(), 28);
    EXPECT_EQ(flat[9]->getWidth(), 35);
    EXPECT_EQ(m_palette->getGradientColorChipsImage().size(), 10u);

    m_palette->onUpdateColor(PaintColor(0.5f, 0.25f, 0, 1), true);
    m_palette->onSaveColor(8);
    // Chip 8 is preset 7; saving writes the preset and also redraws the chip in the pane.
    EXPECT_EQ(TpColorPresets::theOne()->getFlatColor(7), PaintColor(0.5f, 0.25f, 0, 1));
    EXPECT_TRUE(m_view.has("flat chip 8 35x35"));
    // Chip 10 lies past the presets and chip 0 is the current chip, so both calls must do nothing.
    // The one colour in the log is from onUpdateColor above, which also shows that saving says
    // nothing.
    m_palette->onSaveColor(10);
    m_palette->onUpdateActiveColor(0);
    EXPECT_EQ(m_heard.m_log, (std::vector<std::string>{"colour (0.5, 0.25, 0, 1)"})) << "no chip 0 or 10 preset";
}

TEST_F(PaletteController, TheLibrarySwitchShowsTheGradientsOnlyForAGradientStop)
{
    showInStyle(Style::kBrushStyle);
    m_palette->onButtonColorLib();
    // The exact log shows that in brush style the gradient library is not touched, and that the
    // arrangement is told it comes from the switch.
    EXPECT_EQ(m_view.m_log, (std::vector<std::string>{"flat library on", "arrange from switch"}));
    m_palette->onClose();
    m_view.m_log.clear();
    // The style changes while the palette is closed, and the next showing brings the opacity
    // regulator and the gradient library.
    m_palette->setPaletteStyle(Style::kGradientStyle);
    m_palette->onShow();
    EXPECT_TRUE(m_view.has("regulator 2"));
    EXPECT_TRUE(m_view.has("gradient library on"));
}

TEST_F(PaletteController, AResetOfTheColourPaletteRedrawsTheChipsAndNoOtherDoes)
{
    showInStyle(Style::kBrushStyle);
    const struct
    {
        unsigned int bits;
        bool redrawn;
    } cases[] = {{1, false}, {16, false}, {2, true}, {3, true}};
    // The value is a set of bits and only the bit of value 2 counts: 3 is 2 and 1 together and
    // redraws, 1 and 16 alone do not.
    for (const auto& c : cases) {
        m_view.m_log.clear();
        // The reset goes to the stored settings and not to the palette, which has to hear of it by
        // itself.
        qoPersistentData::reset(qoPersistentData::PrefResetType(c.bits), true);
        EXPECT_EQ(m_view.has("reset flat chips") && m_view.has("reset gradient chips"), c.redrawn) << c.bits;
    }
}

TEST_F(PaletteController, APressedChipGivesTheDragItsPicture)
{
    showInStyle(Style::kBrushStyle);
    // Even the current chip, 105 by 28 in the library, is carried as a 35 by 35 picture.
    m_palette->onPressColorChip(0);
    m_palette->onPressColorChip(5);
    m_palette->onPressGradientColorChip(0);
    // Chip 10 is out of range and leaves no line in the log.
    m_palette->onPressColorChip(10);
    EXPECT_EQ(m_view.m_log,
              (std::vector<std::string>{"flat cursor 35x35", "flat cursor 35x35", "gradient cursor 35x35"}));
}

namespace {

// The fill tool's place in the tool table, held by a tool that does nothing.
class StandInFillTool : public TpTool
{
public:
    explicit StandInFillTool(TpDevuroToolManager* manager) : TpTool(manager, false) {}
    // Answers with the fill tool's own id, so that the manager finds this tool when the test
    // activates that one.
    unsigned getToolName() override { return TpDevuroToolManager::kFloodFillTool; }
    const char* getToolNameString() const override { return "StandInFillTool"; }
};

// Where the brush's colour goes back to when a background pick ends.
struct ColourWindowsLog
{
    // One log for all the windows, so that the order between them can be checked too.
    std::vector<std::string> m_log;
};
class EditorLog : public TpQColorEditorWindowController
{
public:
    explicit EditorLog(ColourWindowsLog& log) : m_log(log) {}
    void notifyColorChanged(const PaintColor& c, void*) override { m_log.m_log.push_back("editor " + text(c)); }

private:
    ColourWindowsLog& m_log;
};
class PadAndRingLog : public TpToolNeighbours
{
public:
    explicit PadAndRingLog(ColourWindowsLog& log) : m_log(log) {}
    void colorPadPreviewColor(const PaintColor& c, void*) override { m_log.m_log.push_back("pad " + text(c)); }
    void setZaveduColor(const PaintColor& c) override { m_log.m_log.push_back("ring " + text(c)); }

private:
    ColourWindowsLog& m_log;
};
class WithRing : public TpCanvasNeighbours
{
public:
    bool hasZavedu() override { return true; }
};

TEST_F(PaletteController, TheCanvasPickerStartsTheEyeDropperAndABackgroundPickComesBackToThePalette)
{
    // The tool manager is shared by the program; it is emptied here and again at the end, so that
    // the tool added below does not stay behind.
    TpDevuroToolManager::resetForTests();
    TpDevuroToolManager* tools = TpDevuroToolManager::instance();
    tools->addTool(std::make_unique<StandInFillTool>(tools));
    const unsigned dropper = TpEyeDropperTool::kToolId;
    struct Case {
        const char* name;
        unsigned toolBefore;
        Style momentStyle;
        // First whether the eye dropper lies over the tool before it for a moment only, then
        // whether its pick is meant for the background. Over the fill tool it is momentary, and
        // the pick is not for the background although the background style is set.
        bool momentary, forBackground;
    } cases[] = {{"from the brush", TpDevuroToolManager::kBrushTool, Style::kNoStyle, false, false},
                 {"for the background", TpDevuroToolManager::kBrushTool, Style::kBackgroundStyle, false, true},
                 {"over the fill tool", TpDevuroToolManager::kFloodFillTool, Style::kBackgroundStyle, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before may have left the eye dropper lying over its tool, so it goes first and
        // then the case's own tool comes on.
        tools->deactivateMomentaryTool();
        tools->activateTool(c.toolBefore);
        m_palette->setPaletteMomentStyle(c.momentStyle);
        m_palette->onButtonColorPicker();
        EXPECT_EQ(tools->isMomentaryToolActive(dropper), c.momentary);
        EXPECT_TRUE(tools->isToolActive(dropper));
        EXPECT_EQ(m_palette->isPickerColorForBackground(), c.forBackground);
        m_palette->onClose(); // as the eye dropper closes the pane
        EXPECT_EQ(m_palette->effectiveStyle() == Style::kBackgroundStyle, c.forBackground)
            << "the pick keeps the style it started in";
        // Ends a pick still open, so that the next case starts without its style.
        m_palette->finishPickerBackgroundColor();
    }

    // The pick of a background pick goes to the background; its end shows
    // the brush's colour again where the pick's preview had replaced it.
    ColourWindowsLog windows;
    EditorLog editor(windows);
    PadAndRingLog neighbours(windows);
    WithRing canvas;
    TpQColorEditorWindowController::install(&editor);
    TpToolNeighbours::install(&neighbours);
    TpCanvasNeighbours::install(&canvas);
    // The brush's colour is shared by the program, so it is saved here and put back below.
    const PaintColor brush = TpBrush::m_color;
    // Differs from the canvas view's last colour of 0.2, 0.4, 0.6, so the lines expected below can
    // only come from the brush.
    TpBrush::m_color = PaintColor(0.25f, 0.5f, 0.75f, 1);
    tools->activateTool(TpDevuroToolManager::kBrushTool);
    m_palette->setPaletteMomentStyle(Style::kBackgroundStyle);
    m_palette->onButtonColorPicker();
    m_palette->onClose();
    m_heard.m_log.clear();
    m_palette->onUpdateColor(PaintColor(1, 0, 0, 1), true);
    // During the pick a colour goes to the background alone; a "colour" line here would mean that
    // the brush was changed as well.
    EXPECT_EQ(m_heard.m_log, (std::vector<std::string>{"background (1, 0, 0, 1)"}));
    m_palette->finishPickerBackgroundColor();
    // Ending the pick gives the brush's colour to the editor, the pad and the ring, in this order
    // and once each.
    EXPECT_EQ(windows.m_log, (std::vector<std::string>{"editor (0.25, 0.5, 0.75, 1)", "pad (0.25, 0.5, 0.75, 1)",
                                                       "ring (0.25, 0.5, 0.75, 1)"}));
    EXPECT_FALSE(m_palette->isPickerColorForBackground());
    EXPECT_EQ(m_palette->effectiveStyle(), Style::kBrushStyle);

    TpBrush::m_color = brush;
    // The installed objects are locals of this test, so they are taken out before they go. The
    // checks above are EXPECTs, which carry on after a failure, so these lines are still reached.
    TpCanvasNeighbours::install(nullptr);
    TpToolNeighbours::install(nullptr);
    TpQColorEditorWindowController::install(nullptr);
    TpDevuroToolManager::resetForTests();
}

} // namespace
