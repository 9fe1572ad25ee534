/*
 * Drives the tool ring through its layout, its colour and tool display, its link to the undo queue
 * and its answers to the pen. Each test builds its own ZaveduRig, calls the ring directly or with
 * events from rig.at(), and then reads overlay states, the view's log, the commands run and the
 * counts of panels shown and composites made. Taking the log or the run commands empties them, so
 * a first take discards what setup left behind. Documents come from the shared TpDocumentManager
 * and must be released before a test ends, or a later test would start with a current document.
 */
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TpDocumentManager.h"
#include "TpDevuroDocument.h"
#include "TpDevuroToolManager.h"
#include "TpZaveduImage.h"
#include "ZaveduRig.h"
#include "qoUndoCommand.h"
#include "qoUndoGroup.h"
#include "qoUndoManager.h"

namespace {

using S = TpZaveduOverlay;

// A set ignores the order of the spots, and would also hide an id that was placed twice.
std::set<unsigned int> idsOf(const qoHotRegion& region)
{
    std::set<unsigned int> ids;
    for (const qoHotSpot& spot : region.spots())
        ids.insert(spot.m_id);
    return ids;
}

// Null when no spot carries the id, so callers assert on the result before reading it.
const qoHotSpot* spotOf(const qoHotRegion& region, unsigned int id)
{
    for (const qoHotSpot& spot : region.spots())
        if (spot.m_id == id)
            return &spot;
    return nullptr;
}

// A picture of one alpha over all its pixels, and another from column `from`
// on; colour channels at the alpha, as premultiplied pixels are.
qo::Reference<ilVQMemoryImg> alphaPicture(int width, int height, unsigned char alpha, int from,
                                          unsigned char alphaFrom)
{
    qo::Reference<ilVQMemoryImg> picture(new ilVQMemoryImg(ilSize(width, height, 1, 4), ilUChar, ilInterleaved));
    std::vector<unsigned char> bytes(size_t(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Columns from `from` on take the second alpha. Pixel (240, 1) of a picture 266 wide
            // starts at byte (266 + 240) * 4 = 2024, and its four channels get the same value.
            const unsigned char a = x >= from ? alphaFrom : alpha;
            for (int c = 0; c < 4; ++c)
                bytes[(size_t(y) * width + x) * 4 + c] = a;
        }
    picture->setSubTile3D(0, 0, 0, width, height, 1, bytes.data(), 0, 0, 0, width, height, 1, nullptr);
    return picture;
}

// ---- layout ------------------------------------------------------------------

TEST(DevuroZaveduLayout, HandAndModeGiveTheirHotSpots)
{
    struct Case
    {
        const char* name;
        bool left, nub;
        std::set<unsigned int> ids;
    };
    // Ids are button indices plus one. Id 6, button 5, belongs to the right hand and id 7, button
    // 6, to the left; a nub keeps that one together with undo (11) and redo (12).
    const Case cases[] = {
        // Without a shown notification button its spot (id 8) is left out.
        {"right-handed ring", false, false, {1, 2, 3, 4, 5, 6, 9, 10, 11, 12}},
        {"left-handed ring", true, false, {1, 2, 3, 4, 5, 7, 9, 10, 11, 12}},
        {"right-handed nub", false, true, {6, 11, 12}},
        {"left-handed nub", true, true, {7, 11, 12}},
    };
    for (const Case& c : cases)
        for (int density : {0, 1}) {
            SCOPED_TRACE(std::string(c.name) + (density ? " at high resolution" : ""));
            ZaveduRig rig(density ? 2.f : 1.f, c.left);
            rig.ring().setNubMode(c.nub);
            EXPECT_EQ(idsOf(rig.ring().hotRegion(density)), c.ids);
            EXPECT_EQ(rig.ring().image(density)->isNub(), c.nub);
            EXPECT_EQ(rig.ring().image(density)->isLeftHanded(), c.left);
        }
}

// High resolution doubles position and radius alike. An entry without a radius gets 25 before the
// doubling, hence 50. Spots store the radius squared, so 35 is compared as 1225.
TEST(DevuroZaveduLayout, HotSpotsScaleWithDensity)
{
    ZaveduRig rig;
    struct Case
    {
        const char* name;
        unsigned int id;
        int density, x, y;
        uint32_t radius;
    };
    const Case cases[] = {
        {"MM1 at standard density", 2, 0, 96, 111, 35},
        {"MM1 at high resolution", 2, 1, 192, 222, 70},
        {"MM2 without a radius", 3, 0, 131, 87, 25},
        {"MM2 without a radius, high resolution", 3, 1, 262, 174, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qoHotSpot* spot = spotOf(rig.ring().hotRegion(c.density), c.id);
        ASSERT_NE(spot, nullptr);
        EXPECT_TRUE(spot->m_isCircle);
        EXPECT_EQ(spot->m_x, c.x);
        EXPECT_EQ(spot->m_y, c.y);
        EXPECT_EQ(spot->m_radiusSquared, c.radius * c.radius);
    }
    // The button's picture has to be centred on its hot spot, or the pen would hit beside what is
    // drawn.
    EXPECT_EQ(rig.ring().buttonOverlay(1, 1)->centerX(), 192);
    EXPECT_EQ(rig.ring().buttonOverlay(1, 1)->centerY(), 222);
}

TEST(DevuroZaveduLayout, LayoutEntriesAreReadWithoutRegardToCase)
{
    struct Case
    {
        const char* name;
        const wchar_t* text;
        bool found;
        unsigned int x, y, r;
    };
    // The name must fill the brackets completely: MM22 does not answer for MM2. A space after a
    // comma is accepted, and a single value is too little for a position.
    const Case hotSpots[] = {
        {"three values", L"Hotspot[MM2]=(55, 131,26)", true, 55, 131, 26},
        {"radius left out", L"hotspot[mm2]=(131,87)", true, 131, 87, 25},
        {"one value", L"Hotspot[MM2]=(131)", false, 0, 0, 0},
        {"another name", L"Hotspot[MM22]=(1,2)", false, 0, 0, 0},
    };
    for (const Case& c : hotSpots) {
        SCOPED_TRACE(c.name);
        unsigned int x = 0, y = 0, r = 0;
        EXPECT_EQ(TpDevuroZavedu::getLayoutHotspot(c.text, L"MM2", x, y, r), c.found);
        if (c.found) {
            EXPECT_EQ(std::vector<unsigned int>({x, y, r}), std::vector<unsigned int>({c.x, c.y, c.r}));
        }
    }
    // Starts at 9 so that a value left unwritten would show.
    unsigned int x = 9, y = 9;
    EXPECT_TRUE(TpDevuroZavedu::getLayoutOffset(L"Offset[MM5]=(3,4);Hotspot[MM5]=(6,141,20)", L"MM5", x, y));
    EXPECT_EQ(x, 3u);
    EXPECT_EQ(y, 4u);
    // A failed read still writes its output: x held 3 from the call before, and the text offers 3
    // again, yet x must come back as 0.
    EXPECT_FALSE(TpDevuroZavedu::getLayoutOffset(L"Offset[MM5]=(3)", L"MM5", x, y));
    EXPECT_EQ(x, 0u);
}

TEST(DevuroZaveduLayout, LeftHandedRingTouchesTheFarEdge)
{
    ZaveduRig rig(1);
    rig.m_view.setViewSize(1000, 300);
    TpDevuroZavedu& ring = rig.ring();
    ring.updatePosition();
    EXPECT_EQ(ring.posX(), 0u);
    EXPECT_EQ(ring.posY(), 0u);
    const int width = ring.getWidth();
    EXPECT_GE(width, 266);
    ring.setHandedness(true);
    // A ring 266 wide in this view of 1000 starts at 734. The width is read from the ring because
    // the composite may be wider than that.
    EXPECT_EQ(ring.posX(), unsigned(1000 - width));
    EXPECT_EQ(ring.posY(), 0u);
    // Changing the hand also stores it as the user's preference.
    EXPECT_TRUE(*ZaveduRig::leftHandedPreference());
    EXPECT_TRUE(ring.image(0)->isLeftHanded());
    // The left-handed ring picture is the one drawn: its discs are mirrored.
    EXPECT_TRUE(ring.isPenOverZavedu(int(ring.posX()) + 245, 141));
    EXPECT_FALSE(ring.isPenOverZavedu(int(ring.posX()) + 6, 141));
}

TEST(DevuroZaveduLayout, TheCurrentHandOrModeChangesNothing)
{
    ZaveduRig rig;
    TpDevuroZavedu& ring = rig.ring();
    // Building the ring already shows and composites it, so the counts are compared with values
    // taken here rather than with fixed numbers.
    const int shown = ring.panelUpdates();
    const int composites = ring.image(0)->compositeCount();
    ring.setHandedness(false);
    ring.setNubMode(false);
    EXPECT_EQ(ring.panelUpdates(), shown);
    EXPECT_EQ(ring.image(0)->compositeCount(), composites);
}

TEST(DevuroZaveduLayout, HotSpotDisplayFollowsThePlacedButtons)
{
    ZaveduRig rig;
    TpDevuroZavedu& ring = rig.ring();
    const int before = ring.image(0)->overlayCount();
    ring.showHotspotOverlay(true);
    for (int d : {0, 1}) {
        EXPECT_EQ(ring.hotSpotOverlayCount(d), ring.hotRegion(d).spots().size());
        EXPECT_EQ(ring.image(d)->overlayCount(), before + int(ring.hotRegion(d).spots().size()));
    }
    ring.setNubMode(true);
    // The markers are rebuilt with the layout: the nub has the three spots 6, 11 and 12.
    EXPECT_EQ(ring.hotSpotOverlayCount(0), 3u);
    ring.showHotspotOverlay(false);
    // The ring is still a nub here while `before` was counted on the full ring, so this also shows
    // that changing the mode leaves the number of other overlays alone.
    for (int d : {0, 1}) {
        EXPECT_EQ(ring.hotSpotOverlayCount(d), 0u);
        EXPECT_EQ(ring.image(d)->overlayCount(), before);
    }
}

TEST(DevuroZaveduLayout, SwitchingHandsKeepsTheRingCompositeAndRenewsTheNubs)
{
    ZaveduRig rig;
    TpDevuroZavedu& ring = rig.ring();
    // Held, so that a new composite cannot take the old one's address.
    qo::Reference<ilVQMemoryImg> ringComposite(ring.image(0)->GetImage());
    // There and back again: the right-handed ring must return with the very composite it had, not
    // with an equal new one.
    ring.setHandedness(true);
    ring.setHandedness(false);
    EXPECT_EQ(ring.image(0)->GetImage(), ringComposite.get());
    ring.setNubMode(true);
    qo::Reference<ilVQMemoryImg> nubComposite(ring.image(0)->GetImage());
    // One switch is enough here, since the nub of the other hand must come with a new composite.
    ring.setHandedness(true);
    EXPECT_NE(ring.image(0)->GetImage(), nubComposite.get());
}

// ---- colour and tool -----------------------------------------------------------

TEST(DevuroZaveduColour, PackedColourReadsBackExactly)
{
    ZaveduRig rig;
    TpDevuroZavedu& ring = rig.ring();
    // Black first, so that the red read back below can only have come from SetCurrentColor.
    rig.m_view.setInitialColor(PaintColor(0, 0, 0, 1));
    const int shown = ring.panelUpdates();
    ring.SetCurrentColor(PaintColor(1, 0, 0, 1));
    // The packed colour keeps alpha in the top byte and red in the lowest: (1, 0, 0, 1) becomes FF
    // 00 00 FF.
    EXPECT_EQ(ring.buttonOverlay(TpDevuroZavedu::kCurColor, 0)->GetBackgroundColor(), 0xFF0000FFu);
    EXPECT_EQ(ring.buttonOverlay(TpDevuroZavedu::kCurColor, 1)->GetBackgroundColor(), 0xFF0000FFu);
    const PaintColor back = ring.currentColor();
    EXPECT_EQ(std::vector<float>({back.r, back.g, back.b, back.a}), std::vector<float>({1, 0, 0, 1}));
    EXPECT_EQ(ring.panelUpdates(), shown + 1);
    const PaintColor told = rig.m_view.initialColor();
    EXPECT_EQ(std::vector<float>({told.r, told.g, told.b}), std::vector<float>({1, 0, 0}));

    // Plants blue in the view without telling the ring. Had the repeated red been passed on, blue
    // would read 0 afterwards.
    rig.m_view.setInitialColor(PaintColor(0, 0, 1, 1));
    ring.SetCurrentColor(PaintColor(1, 0, 0, 1));
    EXPECT_EQ(ring.panelUpdates(), shown + 1);
    EXPECT_EQ(rig.m_view.initialColor().b, 1.f) << "the same colour again does not reach the controller";
}

TEST(DevuroZaveduColour, ANullToolIconChangesNothing)
{
    ZaveduRig rig;
    TpDevuroZavedu& ring = rig.ring();
    const int shown = ring.panelUpdates();
    qo::Reference<ilVQMemoryImg> icon = alphaPicture(17, 17, 255, 0, 255);
    // One missing picture rejects the pair, even though the high resolution icon is valid.
    ring.SetCurrentToolIcon(nullptr, icon.get());
    EXPECT_EQ(ring.panelUpdates(), shown);
    ring.SetCurrentToolIcon(icon.get(), icon.get());
    EXPECT_EQ(ring.panelUpdates(), shown + 1);
}

// ---- undo and redo ---------------------------------------------------------------

class UndoStep : public qoUndo::Command
{
public:
    // Handing the group to the base class is what puts the step into the queue; the caller keeps
    // no pointer to it.
    explicit UndoStep(qoUndo::Group* group) : qoUndo::Command(group, "step") {}
    // Undo and redo have nothing to change here; the tests need just the presence of a step.
    bool commandDoIt() override { return true; }
    bool commandUndoIt() override { return true; }
};

// Holds a document for one scope and releases it at the end. Declared after the rig, it is
// destroyed first, so the ring outlives the document it follows.
struct CurrentDocument
{
    CurrentDocument() : document(TpDocumentManager::theOne()->createNewDevuroDocument()) {}
    ~CurrentDocument() { TpDocumentManager::theOne()->releaseDevuroDocument(document); }
    // A step to undo, then the manager's report.
    void addStep()
    {
        qoUndo::Manager* manager = document->undoManager();
        new UndoStep(manager->newGroup("step", false, false));
        manager->sigChanged.send(true);
    }
    TpDevuroDocument* document;
};

// Undo comes before redo and standard density before high resolution, so element 0 is undo at
// standard density.
std::vector<int> undoStates(TpDevuroZavedu& ring)
{
    using Z = TpDevuroZavedu;
    return {ring.buttonOverlay(Z::kUndo, 0)->GetState(), ring.buttonOverlay(Z::kUndo, 1)->GetState(),
            ring.buttonOverlay(Z::kRedo, 0)->GetState(), ring.buttonOverlay(Z::kRedo, 1)->GetState()};
}

TEST(DevuroZaveduUndo, ButtonsFollowTheUndoQueue)
{
    ZaveduRig rig;
    // The document exists before the ring is first asked for, so the ring already follows its
    // queue and addStep alone changes the buttons. A document created later needs an updatePanel
    // first.
    CurrentDocument current;
    TpDevuroZavedu& ring = rig.ring();
    EXPECT_EQ(undoStates(ring), std::vector<int>({S::kDisabled, S::kDisabled, S::kDisabled, S::kDisabled}));
    const int shown = ring.panelUpdates();
    current.addStep();
    EXPECT_EQ(undoStates(ring), std::vector<int>({S::kNormal, S::kNormal, S::kDisabled, S::kDisabled}));
    EXPECT_EQ(ring.panelUpdates(), shown + 1);
    current.document->undoManager()->sigChanged.send(true);
    EXPECT_EQ(ring.panelUpdates(), shown + 1) << "an identical report redraws nothing";
}

TEST(DevuroZaveduUndo, TheNubFollowsNoReportAndCatchesUpAfter)
{
    ZaveduRig rig;
    CurrentDocument current;
    TpDevuroZavedu& ring = rig.ring();
    ring.setNubMode(true);
    current.addStep(); // undo becomes available while collapsed
    EXPECT_EQ(undoStates(ring), std::vector<int>({S::kHidden, S::kHidden, S::kHidden, S::kHidden}));
    // Taken after the first report, so the test leaves open whether that one redrew the panel; the
    // second must not.
    const int shown = ring.panelUpdates();
    current.addStep();
    EXPECT_EQ(ring.panelUpdates(), shown) << "no longer connected";
    ring.setNubMode(false);
    // The last known state first, then the reconnection's refresh.
    EXPECT_EQ(undoStates(ring), std::vector<int>({S::kNormal, S::kNormal, S::kDisabled, S::kDisabled}));
    current.addStep();
    EXPECT_EQ(undoStates(ring)[0], S::kNormal);
}

TEST(DevuroZaveduUndo, WithoutADocumentBothAreDisabled)
{
    ZaveduRig rig;
    ASSERT_EQ(TpDocumentManager::theOne()->currentDevuroDocument(), nullptr);
    TpDevuroZavedu& ring = rig.ring();
    ring.updateUndoConnection();
    EXPECT_EQ(undoStates(ring), std::vector<int>({S::kDisabled, S::kDisabled, S::kDisabled, S::kDisabled}));
    CurrentDocument current;
    current.addStep();
    // The step was reported before the ring was listening, so connecting has to read the queue's
    // state and not wait for the next report.
    ring.updatePanel(); // the first show after the document exists connects
    EXPECT_EQ(undoStates(ring)[0], S::kNormal);
}

TEST(DevuroZaveduUndo, AReleasedDocumentLeavesNoConnection)
{
    ZaveduRig rig;
    TpDevuroZavedu& ring = rig.ring();
    {
        CurrentDocument current;
        current.addStep();
        ring.updatePanel();
        EXPECT_EQ(undoStates(ring)[0], S::kNormal);
    }
    // The document is gone but the ring lives on. This show must let go of the released manager
    // and disable undo, and leave the ring ready to follow the next document.
    ring.updatePanel();
    EXPECT_EQ(undoStates(ring)[0], S::kDisabled);
    CurrentDocument next;
    next.addStep();
    ring.updatePanel();
    EXPECT_EQ(undoStates(ring)[0], S::kNormal) << "the next document is followed";
}

// ---- pen input -----------------------------------------------------------------------

TEST(DevuroZaveduPen, FaintPixelsLetThePenThrough)
{
    ZaveduRig rig;
    // Alpha 25 to column 240, 26 from there on, away from every button.
    rig.m_artwork.m_replaced["DevuroZavedu.png"] = alphaPicture(266, 162, 25, 240, 26);
    // The faint picture is put in place before the ring is first asked for, so that the ring is
    // built from it.
    TpDevuroZavedu& ring = rig.ring();
    rig.takeViewLog();
    EXPECT_FALSE(ring.OnPenMoveInAir(rig.at(230, 140)));
    // Nothing was highlighted before, so setRollOverMenu returns at once and not even the tip is
    // hidden.
    EXPECT_EQ(rig.takeViewLog(), std::vector<std::string>());
    EXPECT_TRUE(ring.OnPenMoveInAir(rig.at(250, 140)));
    // No button lies here, but a miss on the ring gives index -2, which differs from sm_noButton.
    // The empty tip is therefore hidden once before the cursor is set.
    EXPECT_EQ(rig.takeViewLog(), std::vector<std::string>({"hideToolTip 0", "setCursor 25"}));
    EXPECT_TRUE(ring.isPenOverZavedu(ring.getWidth() - 1, 140));
    EXPECT_FALSE(ring.isPenOverZavedu(ring.getWidth(), 140)) << "x equal to the width is off the ring";
    EXPECT_FALSE(ring.isPenOverZavedu(-1, 140));
}

TEST(DevuroZaveduPen, HoverHighlightsOneButtonAndShowsItsTip)
{
    ZaveduRig rig;
    TpDevuroZavedu& ring = rig.ring();
    TpZaveduImage& image = *ring.image(0);
    EXPECT_TRUE(ring.OnPenMoveInAir(rig.at(131, 87)));
    EXPECT_EQ(ring.rollOverId(), 2u);
    // Composites are made on request, so this settles the pending one before the count is taken.
    image.GetImage();
    const int composites = image.compositeCount();
    rig.takeViewLog();
    for (int i = 0; i < 100; ++i) {
        // Moves at most 4 pixels right and 6 up, about 7 from the centre, well within the spot's
        // radius of 25.
        ring.OnPenMoveInAir(rig.at(131 + i % 5, 87 - i % 7));
        image.GetImage();
    }
    EXPECT_EQ(image.compositeCount(), composites) << "hovering inside one button recomposites nothing";
    // Reads the log without emptying it. Each move still sets the cursor, so the log is not empty;
    // just the tip must not be repeated.
    EXPECT_EQ(std::count(rig.m_view.m_log.begin(), rig.m_view.m_log.end(), "showToolTip Colors"), 0);
    rig.takeViewLog();
    ring.OnPenMoveInAir(rig.at(159, 56));
    image.GetImage();
    // Button 2 loses its highlight and button 3 gains one, yet both changes end in a single new
    // composite.
    EXPECT_EQ(image.compositeCount(), composites + 1);
    EXPECT_EQ(ring.buttonOverlay(2, 0)->GetState(), S::kNormal);
    EXPECT_EQ(ring.buttonOverlay(3, 0)->GetState(), S::kRolledOver);
    EXPECT_EQ(ring.buttonOverlay(3, 1)->GetState(), S::kRolledOver);
    EXPECT_EQ(rig.takeViewLog(), std::vector<std::string>({"showToolTip Edit", "setCursor 25"}));

    ring.OnPenMoveInAir(rig.at(94, 16));
    // With no document there is nothing to undo: hovering leaves the button disabled but still
    // shows its tip.
    EXPECT_EQ(ring.buttonOverlay(TpDevuroZavedu::kUndo, 0)->GetState(), S::kDisabled);
    EXPECT_EQ(rig.takeViewLog()[0], "showToolTip Undo (Ctrl+Z)");

    EXPECT_FALSE(ring.OnPenMoveInAir(rig.at(400, 250)));
    EXPECT_EQ(ring.rollOverId(), TpDevuroZavedu::sm_noButton);
    EXPECT_EQ(rig.takeViewLog(), std::vector<std::string>({"hideToolTip 0"}));
}

TEST(DevuroZaveduPen, FixedButtonsRunTheirCommands)
{
    struct Case
    {
        const char* name;
        int x, y;
        std::vector<int> atPress, atRelease;
    };
    // No case expects a command at the release: the one command that waits for it belongs to the
    // notification button, which is not shown. Undo runs 532 although its button is disabled here,
    // because the press does not look at the button's state.
    const Case cases[] = {
        {"colour disc", 17, 60, {559}, {}},
        {"tool indicator", 16, 87, {513}, {}},
        {"undo, whatever it shows", 94, 16, {532}, {}},
        {"redo", 128, 16, {533}, {}},
        // The hidden notification button has no hot spot: the press is the
        // ring's and runs nothing.
        {"hidden notification", 16, 16, {}, {}},
        {"outside every button", 230, 140, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZaveduRig rig;
        if (c.x == 230) // an opaque ring where no button lies
            rig.m_artwork.m_replaced["DevuroZavedu.png"] = alphaPicture(266, 162, 255, 0, 255);
        TpDevuroZavedu& ring = rig.ring();
        EXPECT_TRUE(ring.OnPenDown(rig.at(c.x, c.y)));
        EXPECT_EQ(rig.takeRun(), c.atPress);
        // The drag lands 40 pixels away on both axes. Once the press is captured, the position no
        // longer matters until the release.
        EXPECT_TRUE(ring.OnPenDrag(rig.at(c.x + 40, c.y + 40)));
        EXPECT_TRUE(ring.OnPenUp(rig.at(c.x + 40, c.y + 40)));
        EXPECT_EQ(rig.takeRun(), c.atRelease);
        EXPECT_FALSE(ring.OnPenDrag(rig.at(c.x, c.y))) << "the gesture is over";
    }
}

TEST(DevuroZaveduPen, APressOffTheRingIsNotTaken)
{
    ZaveduRig rig;
    TpDevuroZavedu& ring = rig.ring();
    rig.takeViewLog();
    EXPECT_FALSE(ring.OnPenDown(rig.at(400, 250)));
    // The press hides the tip before it looks at the ring, and passes true where hovering passes
    // false.
    EXPECT_EQ(rig.takeViewLog(), std::vector<std::string>({"hideToolTip 1"}));
    EXPECT_FALSE(ring.OnPenDrag(rig.at(401, 250)));
    EXPECT_FALSE(ring.OnPenUp(rig.at(401, 250)));
    EXPECT_EQ(rig.takeRun(), std::vector<int>());
}

TEST(DevuroZaveduPen, LeftHandedRingAnswersInViewPixels)
{
    ZaveduRig rig(1, true);
    // Leaves exactly 800 pixels to the left of a ring 266 wide, so ring x is view x minus 800.
    rig.m_view.setViewSize(800 + 266, 300);
    TpDevuroZavedu& ring = rig.ring();
    ring.updatePosition();
    ASSERT_EQ(ring.posX(), 800u);
    // In ring pixels this is x = -790, so a ring that forgot its offset would wrongly answer here.
    EXPECT_FALSE(ring.isPenOverZavedu(10, 10));
    // The left-handed ring's redo button lies at (154, 16); 10 pixels right of
    // the origin is clear, and the undo button at 120 is opaque.
    EXPECT_TRUE(ring.isPenOverZavedu(800 + 120, 16));
    EXPECT_FALSE(ring.isPenOverZavedu(800 + 10, 140));
}

TEST(DevuroZaveduPen, HighResolutionUsesItsOwnRegion)
{
    ZaveduRig rig(2);
    TpDevuroZavedu& ring = rig.ring();
    EXPECT_EQ(ring.getWidth(), 2 * 266);
    // The colour disc at (17, 60) is pressed at (34, 120), in the doubled coordinates of the high
    // resolution region.
    EXPECT_TRUE(ring.OnPenDown(rig.at(2 * 17, 2 * 60)));
    EXPECT_EQ(rig.takeRun(), std::vector<int>({559}));
    ring.OnPenUp(rig.at(2 * 17, 2 * 60));
}

} // namespace
