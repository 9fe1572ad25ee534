// The canvas size rules over a view that records what it is given: the
// proposed size, corrections and their messages in each unit, the units'
// pop-ups, the new size while typing, and the anchor arrows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TpCanvasSizeController.h"

namespace {

using Unit = TpCanvasSizeController::Unit;
using Arrow = TpCanvasSizeController::Arrow;

// A null from asUTF8 becomes an empty string here, because building a std::string from a null
// pointer is undefined.
std::string utf8(const qoString::IString& text)
{
    const char* bytes = text.asUTF8();
    return bytes ? bytes : "";
}

// The view doubles as the two text fields: setNewSize writes the field members and getNewSize
// reads the same ones back. A test that assigns fieldWidth or fieldHeight therefore acts as text
// left in a field without any change being reported, and what the rules write is what OK reads
// next.
class RecordingView : public TpCanvasSizeController
{
public:
    RecordingView(int width, int height)
    {
        setCurrentSize(width, height);
        // The size has to be set first, since the proposed size is derived from it. The call is
        // made in this constructor's body, where the members already hold their initial values and
        // virtual calls reach the overrides below; from the base constructor they could not.
        onInitDialog();
    }
    bool doModal(TpDevuroWindowController*) override { return false; }
    void setCurrentSizeText(const qoString::IString& w, const qoString::IString& h,
                            const qoString::IString&) override
    {
        currentWidth = utf8(w);
        currentHeight = utf8(h);
    }
    void setNewSize(float w, Unit wu, float h, Unit hu) override
    {
        fieldWidth = w;
        widthUnit = wu;
        fieldHeight = h;
        heightUnit = hu;
    }
    void getNewSize(float& w, Unit& wu, float& h, Unit& hu) override
    {
        w = fieldWidth;
        wu = widthUnit;
        h = fieldHeight;
        hu = heightUnit;
    }
    void setNewSizeText(const qoString::IString& size) override { newSizeText = utf8(size); }
    // The nine arrows are copied, so a test can compare them after the caller's array has gone.
    void setAnchorArrows(const Arrow* nine) override { arrows.assign(nine, nine + 9); }
    void showWidthCorrectionMessage(const qoString::IString& title, const qoString::IString& message) override
    {
        messages.push_back(utf8(title) + ": " + utf8(message));
    }
    void showHeightCorrectionMessage(const qoString::IString& title, const qoString::IString& message) override
    {
        messages.push_back(utf8(title) + ": " + utf8(message));
    }

    std::string currentWidth, currentHeight, newSizeText;
    float fieldWidth = 0, fieldHeight = 0;
    Unit widthUnit = kPixels, heightUnit = kPixels;
    std::vector<Arrow> arrows;
    std::vector<std::string> messages;
};

// Builds the expected text in the "title: message" form that both show functions record. The
// bounds are passed with their units, as "16 pixels" or "1.6%", so the unit's wording is checked
// along with the number.
std::string correction(const char* title, const char* least, const char* most)
{
    return std::string(title) + ": A value between " + least + " and " + most +
           " is required. The nearest value was substituted.";
}

// Each side is brought within 16 to 30000 by itself, without keeping the proportions: 10 by 500
// becomes 16 by 500, not 16 by 800. The floats are compared exactly, which holds because whole
// numbers of this size have exact float values.
TEST(CanvasSizeRules, TheDialogProposesASizeWithinTheSidesLimits)
{
    const struct
    {
        int width, height;
        float proposedWidth, proposedHeight;
    } cases[] = {{40000, 100, 30000, 100}, {10, 10, 16, 16}, {1000, 800, 1000, 800}, {10, 500, 16, 500}};
    for (const auto& c : cases) {
        RecordingView view(c.width, c.height);
        EXPECT_EQ(view.newWidth(), c.proposedWidth) << c.width << " x " << c.height;
        EXPECT_EQ(view.newHeight(), c.proposedHeight) << c.width << " x " << c.height;
        EXPECT_EQ(view.fieldWidth, c.proposedWidth);
        EXPECT_EQ(view.widthUnit, TpCanvasSizeController::kPixels);
        EXPECT_EQ(view.anchorX(), 0);
        EXPECT_EQ(view.anchorY(), 0);
    }
}

// The upper bound named is the smaller of the side limit and what the area leaves beside the other
// side. At height 4096 that is 67108864 / 4096 = 16384; at height 100 the area would allow 671088,
// so 30000 applies.
TEST(CanvasSizeRules, AValueOutOfRangeIsCorrectedAndNamesItsBounds)
{
    const struct
    {
        const char* name;
        int width, height;
        bool percent;
        bool typingWidth;
        // In the field's unit. The row for text that does not parse stands for it with 0, which is
        // below 16 and so is corrected like any small number.
        float typed;
        float correctedWidth, correctedHeight;
        float field; // the corrected field, in its unit
        std::string message;
    } cases[] = {
        {"over the area", 1000, 4096, false, true, 20000, 16384, 4096, 16384,
         correction("Invalid Width", "16 pixels", "16384 pixels")},
        {"over the side", 1000, 100, false, true, 40000, 30000, 100, 30000,
         correction("Invalid Width", "16 pixels", "30000 pixels")},
        {"under the side", 1000, 800, false, false, 3, 1000, 16, 16,
         correction("Invalid Height", "16 pixels", "30000 pixels")},
        {"text that does not parse", 1000, 800, false, true, 0, 16, 800, 16,
         correction("Invalid Width", "16 pixels", "30000 pixels")},
        {"percent", 1000, 800, true, true, 1, 16, 800, 1.6f, correction("Invalid Width", "1.6%", "3000%")},
    };
    for (const auto& c : cases) {
        RecordingView view(c.width, c.height);
        // The unit is chosen before the value arrives, so 1 means 1% of 1000, or 10 pixels. That
        // is raised to 16 pixels, shown as 1.6%, and the upper bound of 30000 pixels reads 3000%.
        if (c.percent)
            view.onNewWidthUnitChanged(TpCanvasSizeController::kPercent);
        // The two change handlers return true for a corrected value, the opposite sense to
        // onOKClicked, where true means nothing was corrected.
        const bool corrected = c.typingWidth ? view.onNewWidthChanged(c.typed) : view.onNewHeightChanged(c.typed);
        EXPECT_TRUE(corrected) << c.name;
        EXPECT_EQ(view.newWidth(), c.correctedWidth) << c.name;
        EXPECT_EQ(view.newHeight(), c.correctedHeight) << c.name;
        EXPECT_FLOAT_EQ(c.typingWidth ? view.fieldWidth : view.fieldHeight, c.field) << c.name;
        // Comparing the whole list also proves that there was a single message and none for the
        // other side.
        EXPECT_EQ(view.messages, std::vector<std::string>{c.message}) << c.name;
    }
}

TEST(CanvasSizeRules, AValueInRangeIsTakenWithoutAWord)
{
    RecordingView view(1000, 800);
    // The fraction is kept in the new width, although a pixel field shows whole numbers.
    EXPECT_FALSE(view.onNewWidthChanged(1500.4f));
    EXPECT_FLOAT_EQ(view.newWidth(), 1500.4f);
    // 1500.6 is 0.2 away from the stored 1500.4, so it counts as the same value and the stored one
    // stays.
    EXPECT_FALSE(view.onNewWidthChanged(1500.6f)) << "within half a pixel: nothing happens";
    EXPECT_FLOAT_EQ(view.newWidth(), 1500.4f);
    // This is the whole number a pixel field would show for 1500.4. It lies 0.4 away, so OK takes
    // it as unchanged instead of treating the display's rounding as an edit.
    view.fieldWidth = 1500;
    EXPECT_TRUE(view.onOKClicked()) << "the fields as they stand";
    EXPECT_TRUE(view.messages.empty());
}

TEST(CanvasSizeRules, OKStaysWhileItCorrectsEitherField)
{
    RecordingView view(1000, 800);
    view.fieldWidth = 50000;
    view.fieldHeight = 2;
    // The height has to be checked even though the width has already failed; stopping at the first
    // correction would leave 2 in the height field and record one message.
    EXPECT_FALSE(view.onOKClicked());
    EXPECT_EQ(view.newWidth(), 30000);
    EXPECT_EQ(view.newHeight(), 16);
    EXPECT_EQ(view.messages.size(), 2u) << "both fields are checked";
    // The corrections were written back to the fields, so the second OK reads 30000 and 16, finds
    // both in range and passes.
    EXPECT_TRUE(view.onOKClicked()) << "the corrected fields";
}

TEST(CanvasSizeRules, TypingOutOfRangeShowsNoSizeAndKeepsTheLast)
{
    // The height of 4096 makes the area the limit under test: 2000 x 4096 is 8,192,000 pixels and
    // fits, while 20000 x 4096 is 81,920,000 and does not, though 20000 is within the side limit.
    RecordingView view(1000, 4096);
    view.onNewWidthEdited(2000);
    EXPECT_EQ(view.newWidth(), 2000);
    const std::string inRange = view.newSizeText;
    const std::vector<Arrow> arrows = view.arrows;
    view.onNewWidthEdited(20000);
    EXPECT_EQ(view.newSizeText, "--");
    EXPECT_EQ(view.newWidth(), 2000) << "the last size in range";
    EXPECT_EQ(view.arrows, arrows);
    EXPECT_TRUE(view.messages.empty()) << "no message while typing";
    // The stored width is already 2000 at this point, so the text must be rebuilt even when the
    // value equals the stored one; otherwise "--" would stay on show.
    view.onNewWidthEdited(2000);
    EXPECT_EQ(view.newSizeText, inRange);
}

TEST(CanvasSizeRules, TheWidthsUnitIsBothFieldsTheHeightsItsOwn)
{
    RecordingView view(1000, 500);
    // The resolution is set after the dialog's start and still counts, since the conversion is
    // made when a unit is chosen. At 100 pixels per inch, 1000 pixels are 10 inches or 25.4 cm,
    // and 500 pixels are 5 inches or 127 mm.
    view.setResolution(100, TpUnits::kPixelsPerInch);
    view.onNewWidthUnitChanged(TpCanvasSizeController::kCentimetres);
    EXPECT_EQ(view.widthUnit, TpCanvasSizeController::kCentimetres);
    EXPECT_EQ(view.heightUnit, TpCanvasSizeController::kCentimetres);
    EXPECT_FLOAT_EQ(view.fieldWidth, 25.4f);
    EXPECT_EQ(view.currentWidth, "25.4 cm");
    view.onNewHeightUnitChanged(TpCanvasSizeController::kMillimetres);
    EXPECT_EQ(view.widthUnit, TpCanvasSizeController::kCentimetres);
    EXPECT_EQ(view.heightUnit, TpCanvasSizeController::kMillimetres);
    EXPECT_FLOAT_EQ(view.fieldHeight, 127);
    // Choosing the width's unit again also overrides the millimetres that the height had taken for
    // itself.
    view.onNewWidthUnitChanged(TpCanvasSizeController::kPercent);
    EXPECT_EQ(view.currentWidth, "1000 pixels") << "percent shows the pixels";
    EXPECT_FLOAT_EQ(view.fieldWidth, 100);
}

// The pop-up order differs from the enum, where percent is 4 and pixels 0, so a pop-up index must
// not be cast straight to a Unit.
TEST(CanvasSizeRules, ThePopUpsPlacePercentFirst)
{
    const struct
    {
        int index;
        Unit unit;
    } cases[] = {{0, TpCanvasSizeController::kPercent},     {1, TpCanvasSizeController::kPixels},
                 {2, TpCanvasSizeController::kInches},      {3, TpCanvasSizeController::kCentimetres},
                 {4, TpCanvasSizeController::kMillimetres}};
    for (const auto& c : cases) {
        EXPECT_EQ(TpCanvasSizeController::unitAtPopUpIndex(c.index), c.unit);
        EXPECT_EQ(TpCanvasSizeController::popUpIndex(c.unit), c.index);
    }
    EXPECT_EQ(TpCanvasSizeController::unitAtPopUpIndex(7), TpCanvasSizeController::kPixels);
    // Unit has a fixed underlying type, so 9 is a valid value to pass although no enumerator has
    // it; it maps to the place of pixels, 1.
    EXPECT_EQ(TpCanvasSizeController::popUpIndex(Unit(9)), 1);
}

// The growing pattern about each anchor cell, and how a side that shrinks
// turns the arrows inwards, a side left as it is following the other only
// when that one shrinks.
TEST(CanvasSizeRules, TheArrowsPointWhereTheCanvasGrowsOrShrinks)
{
    // One row for each anchor cell and one column for each grid cell, holding Arrow values for a
    // growing canvas. In row 0 the anchor is the top left: its right neighbour has 6 (right), the
    // cell below 8 (down), the diagonal one 9 (down right), and cells that do not touch the anchor
    // have 5 (blank).
    const int kPattern[9][9] = {
        {0, 6, 5, 8, 9, 5, 5, 5, 5}, {4, 0, 6, 7, 8, 9, 5, 5, 5}, {5, 4, 0, 5, 7, 8, 5, 5, 5},
        {2, 3, 5, 0, 6, 5, 8, 9, 5}, {1, 2, 3, 4, 0, 6, 7, 8, 9}, {5, 1, 2, 5, 4, 0, 5, 7, 8},
        {5, 5, 5, 2, 3, 5, 0, 6, 5}, {5, 5, 5, 1, 2, 3, 4, 0, 6}, {5, 5, 5, 5, 1, 2, 5, 4, 0},
    };
    // Indexed by an Arrow value and giving its mirror image: this table swaps 1 with 3, 4 with 6
    // and 7 with 9, the next one swaps the upper three with the lower three. No arrow (0) and
    // blank (5) map to themselves in both.
    const int kLeftRight[10] = {0, 3, 2, 1, 6, 5, 4, 9, 8, 7};
    const int kUpDown[10] = {0, 7, 8, 9, 4, 5, 6, 1, 2, 3};
    const int kSides[3] = {1200, 1000, 800}; // grown, equal, shrunk from 1000
    // By the width's and then the height's change: mirrored left and right,
    // mirrored up and down.
    const bool kMirrors[3][3][2] = {
        {{false, false}, {false, false}, {false, true}},
        {{false, false}, {false, false}, {true, true}},
        {{true, false}, {true, true}, {true, true}},
    };
    for (int cell = 0; cell < 9; ++cell)
        for (int w = 0; w < 3; ++w)
            for (int h = 0; h < 3; ++h) {
                Arrow arrows[9];
                // Turns the cell number into anchor coordinates, with y falling from 1 to -1 down
                // the rows: cell 0 gives (-1, 1), cell 5 gives (1, 0).
                TpCanvasSizeController::anchorArrows(cell % 3 - 1, 1 - cell / 3, 1000, 1000, kSides[w], kSides[h],
                                                     arrows);
                for (int i = 0; i < 9; ++i) {
                    // For anchor 0 with the width shrunk and the height grown, cell 4 starts as 9
                    // (down right) and the left and right mirror makes it 7 (down left).
                    int expected = kPattern[cell][i];
                    if (kMirrors[w][h][0])
                        expected = kLeftRight[expected];
                    if (kMirrors[w][h][1])
                        expected = kUpDown[expected];
                    EXPECT_EQ(arrows[i], expected) << "anchor " << cell << ", width " << kSides[w] << ", height "
                                                   << kSides[h] << ", cell " << i;
                }
            }
}

TEST(CanvasSizeRules, TheTopLeftAnchorsArrowsForAWiderAndANarrowerCanvas)
{
    RecordingView view(1000, 800);
    view.onAnchorChanged(-1, 1);
    view.onNewWidthChanged(1500);
    EXPECT_EQ(view.arrows[1], TpCanvasSizeController::kRight);
    EXPECT_EQ(view.arrows[3], TpCanvasSizeController::kDown);
    EXPECT_EQ(view.arrows[4], TpCanvasSizeController::kDownRight);
    // The height is still 800, yet its arrow turns from down to up: an unchanged side follows the
    // other one when that shrinks.
    view.onNewWidthChanged(500);
    EXPECT_EQ(view.arrows[1], TpCanvasSizeController::kLeft);
    EXPECT_EQ(view.arrows[3], TpCanvasSizeController::kUp);
    EXPECT_EQ(view.arrows[4], TpCanvasSizeController::kUpLeft);
}

} // namespace
