// The image size rules over a view that records what it is given: the
// largest proportional size, the sides' and the area's limits, resampling off
// and the resolution it then derives, and a resolution kept within the size
// the image-size action takes.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "TpImageSizeController.h"

namespace {

using Unit = TpImageSizeController::Unit;

// A null from asUTF8 becomes an empty string here, because building a std::string from a null
// pointer is undefined.
std::string utf8(const qoString::IString& text)
{
    const char* bytes = text.asUTF8();
    return bytes ? bytes : "";
}

// Controller and view are one object here: what the controller shows through the setters lands in
// the arrays below, and its getters hand the same values back. A handler that rereads its fields
// therefore sees what was last shown, as if the user had left them alone, and a test types a value
// by calling a handler with it.
class RecordingView : public TpImageSizeController
{
public:
    // Size and resolution have to be in place before onInitDialog, which fills the fields from
    // them. The setters can record during this call because the base class and the member arrays
    // are already constructed when the body runs.
    RecordingView(int width, int height, float resolution = 72,
                  TpUnits::ResolutionUnit unit = TpUnits::kPixelsPerInch)
    {
        setCurrentSize(width, height);
        setResolution(resolution, unit);
        onInitDialog();
    }
    // There is no window to run, so the tests call the handlers directly.
    bool doModal(TpDevuroWindowController*) override { return false; }
    void setDimensionsWidth(float v, Unit u) override { field(0, v, u); }
    void setDimensionsHeight(float v, Unit u) override { field(1, v, u); }
    void getDimensions(float& w, Unit& wu, float& h, Unit& hu) override { read(0, w, wu, h, hu); }
    void setDimensionsText(const qoString::IString& text) override { dimensionsText = utf8(text); }
    void setDocumentWidth(float v, Unit u) override { field(2, v, u); }
    void setDocumentHeight(float v, Unit u) override { field(3, v, u); }
    void getDocumentSize(float& w, Unit& wu, float& h, Unit& hu) override { read(2, w, wu, h, hu); }
    void setDocumentResolution(float v, Unit u) override { field(4, v, u); }
    void getDocumentResolution(float& v, Unit& u) override
    {
        v = values[4];
        u = units[4];
    }
    void setKeepProportions(bool keep) override { keepBox = keep; }
    void setResampleImage(bool resample) override { resampleBox = resample; }
    void showDimensionsWidthCorrectionMessage(const qoString::IString& t, const qoString::IString& m) override
    {
        note(t, m);
    }
    void showDimensionsHeightCorrectionMessage(const qoString::IString& t, const qoString::IString& m) override
    {
        note(t, m);
    }
    void showDocumentWidthCorrectionMessage(const qoString::IString& t, const qoString::IString& m) override
    {
        note(t, m);
    }
    void showDocumentHeightCorrectionMessage(const qoString::IString& t, const qoString::IString& m) override
    {
        note(t, m);
    }
    void showDocumentResolutionCorrectionMessage(const qoString::IString& t, const qoString::IString& m) override
    {
        note(t, m);
    }

    // Slots 0 and 1 hold the pixel width and height, 2 and 3 the document width and height, and 4
    // the resolution; units uses the same indexes. The tests read these slots by number, so the
    // order must stay.
    float values[5] = {};
    Unit units[5] = {};
    std::string dimensionsText;
    bool keepBox = false, resampleBox = false;
    std::vector<std::string> messages;

private:
    void field(int i, float v, Unit u)
    {
        values[i] = v;
        units[i] = u;
    }
    // Reads a width and its height together, which relies on each height standing in the slot
    // right after its width.
    void read(int first, float& w, Unit& wu, float& h, Unit& hu)
    {
        w = values[first];
        wu = units[first];
        h = values[first + 1];
        hu = units[first + 1];
    }
    // The five correction messages share one list in order of arrival, so a test can check both
    // how many there were and, by the title, which field was corrected.
    void note(const qoString::IString& title, const qoString::IString& message)
    {
        messages.push_back(utf8(title) + ": " + utf8(message));
    }
};

// Builds the text in the "title: message" form that note() stores, so that the two can be compared
// whole, bounds and units included.
std::string correction(const char* title, const char* least, const char* most)
{
    return std::string(title) + ": A value between " + least + " and " + most +
           " is required. The nearest value was substituted.";
}

TEST(ImageSizeRules, TheDialogStartsOnTheImageAndTheDocumentsUnit)
{
    RecordingView view(3000, 2000, 30, TpUnits::kPixelsPerCm);
    EXPECT_EQ(view.values[0], 3000);
    EXPECT_EQ(view.units[0], TpImageSizeController::kPixels);
    EXPECT_EQ(view.units[2], TpImageSizeController::kCentimetres);
    // 3000 pixels at 30 pixels per centimetre are 100 cm, which shows that the document fields
    // follow the unit of the resolution passed in.
    EXPECT_FLOAT_EQ(view.values[2], 100);
    EXPECT_EQ(view.units[4], TpImageSizeController::kPixelsPerCm);
    EXPECT_TRUE(view.keepBox);
    EXPECT_TRUE(view.resampleBox);
    EXPECT_EQ(view.dimensionsText.rfind("Pixel Dimensions: ", 0), 0u);
}

TEST(ImageSizeRules, APixelSideOutOfRangeIsCorrectedWithItsBounds)
{
    const struct
    {
        const char* name;
        bool keep;
        bool width;
        float typed;
        float newWidth, newHeight;
        // The picture is 4000 x 2000. Kept at 2:1, 11584 x 5792 is 67,094,528 pixels, while a
        // width of 11585 would round to 5793 rows and pass the area limit. The least width is 32
        // because the height, half of it, may not go under 16. Without proportions 30000 x 2000 is
        // still within the area, so there the side's own limit decides.
        std::string message;
    } cases[] = {
        {"the largest proportional size", true, true, 20000, 11584, 5792,
         correction("Invalid Width", "32 pixels", "11584 pixels")},
        {"the side's limit, without proportions", false, true, 40000, 30000, 2000,
         correction("Invalid Width", "16 pixels", "30000 pixels")},
        {"the area's limit, without proportions", false, false, 30000, 4000, 16777,
         correction("Invalid Height", "16 pixels", "16777 pixels")},
        {"under the least, with proportions", true, true, 10, 32, 16,
         correction("Invalid Width", "32 pixels", "11584 pixels")},
    };
    for (const auto& c : cases) {
        // Each case gets a new view, so no size or message carries over from the one before.
        RecordingView view(4000, 2000);
        view.onKeepProportionsChanged(c.keep);
        // A handler returns true when it had to correct the value, which each of these cases makes
        // it do.
        EXPECT_TRUE(c.width ? view.onDimensionsWidthChanged(c.typed) : view.onDimensionsHeightChanged(c.typed))
            << c.name;
        EXPECT_EQ(view.newWidth(), c.newWidth) << c.name;
        // The area allows 67,108,864 / 4000 = 16777.2 rows in the third case, so the height is
        // compared by its whole part.
        EXPECT_EQ(std::trunc(view.newHeight()), c.newHeight) << c.name;
        EXPECT_LE(double(view.newWidth()) * view.newHeight(), TpImageSizeController::kMostArea) << c.name;
        EXPECT_EQ(view.messages, std::vector<std::string>{c.message}) << c.name;
    }
}

TEST(ImageSizeRules, WithoutResamplingTheDocumentSizeSetsTheResolution)
{
    RecordingView view(3000, 2000, 72);
    // This edit is there to be undone: switching resampling off must bring back the 3000 pixels
    // the dialog opened with.
    view.onDimensionsWidthChanged(1500);
    view.onResampleImageChanged(false);
    EXPECT_EQ(view.newWidth(), 3000) << "the starting pixel size";
    EXPECT_FLOAT_EQ(view.values[4], 72) << "the starting resolution";
    EXPECT_TRUE(view.keepBox);
    // The pixels are fixed now, so 3000 of them across 10 inches mean 300 pixels per inch, and the
    // height follows as 2000 / 300, about 6.67 inches. False says that nothing was corrected.
    EXPECT_FALSE(view.onDocumentWidthChanged(10));
    EXPECT_FLOAT_EQ(view.resolution(), 300);
    EXPECT_NEAR(view.values[3], 2000.0f / 300, 1e-4);
    EXPECT_EQ(view.newWidth(), 3000);
    EXPECT_EQ(view.newHeight(), 2000);
    EXPECT_TRUE(view.onOKClicked()) << "the fields as shown change nothing more";
    EXPECT_FLOAT_EQ(view.resolution(), 300) << "a rounded document height is no new resolution";

    // With the pixels fixed the area plays no part, so only the resolution's own range of 0.001 to
    // 100000 limits this value.
    EXPECT_TRUE(view.onDocumentResolutionChanged(200000));
    EXPECT_FLOAT_EQ(view.resolution(), 100000);
    EXPECT_EQ(view.messages.back(), correction("Invalid Resolution", "0.001 pixels/inch", "100000 pixels/inch"));
}

TEST(ImageSizeRules, AResolutionWithResamplingStaysWithinTheSizeTheActionTakes)
{
    RecordingView view(3000, 3000, 300);
    ASSERT_FLOAT_EQ(view.values[2], 10) << "10 inches wide";
    EXPECT_TRUE(view.onDocumentResolutionChanged(5000));
    // The document stays 10 x 10 inches, so the square of 8192 pixels a side that fills the area
    // gives 8192 / 10 = 819.2, well below the 3000 that the side limit would allow.
    EXPECT_NEAR(view.resolution(), 819.2f, 1e-3) << "the area's bound, not 30000 / 10";
    // The sizes are floats and may lie a little off the whole number; adding a half before the cut
    // rounds these positive values to the nearest pixel.
    const int width = int(view.newWidth() + 0.5f), height = int(view.newHeight() + 0.5f);
    EXPECT_EQ(width, 8192);
    EXPECT_EQ(height, 8192);
    EXPECT_LE(double(width) * height, TpImageSizeController::kMostArea);
    EXPECT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0].rfind("Invalid Resolution: ", 0), 0u);
}

TEST(ImageSizeRules, ACappedResolutionGivesRoundedSidesTheActionTakes)
{
    // Oblong pictures, where the sides round apart: the area's bound alone
    // gave 11585 x 5793 (67,111,905 pixels) for the 6 x 3 inch one.
    const struct
    {
        // Most of these shapes meet the area limit first. The very flat ones, 999 x 17 and 13333 x
        // 7 (40000 / 3 is a whole-number division), reach 30000 pixels on the long side while
        // their area is still small.
        int width, height;
        float resolution;
        TpUnits::ResolutionUnit unit;
    } cases[] = {
        {1800, 900, 300, TpUnits::kPixelsPerInch}, {1800, 900, 72, TpUnits::kPixelsPerInch},
        {3000, 1000, 300, TpUnits::kPixelsPerInch}, {1000, 3000, 300, TpUnits::kPixelsPerInch},
        {2000, 1500, 72, TpUnits::kPixelsPerInch}, {1234, 567, 100, TpUnits::kPixelsPerInch},
        {1920, 1080, 300, TpUnits::kPixelsPerInch}, {999, 17, 50, TpUnits::kPixelsPerCm},
        {1700, 2200, 11.81f, TpUnits::kPixelsPerMm}, {40000 / 3, 7, 300, TpUnits::kPixelsPerInch},
    };
    for (const auto& c : cases) {
        const std::string name = std::to_string(c.width) + " x " + std::to_string(c.height);
        RecordingView view(c.width, c.height, c.resolution, c.unit);
        // 100000 is far more than any of these documents can take, so each case must be cut down
        // to its own largest resolution.
        EXPECT_TRUE(view.onDocumentResolutionChanged(100000)) << name;
        const int width = int(view.newWidth() + 0.5f), height = int(view.newHeight() + 0.5f);
        EXPECT_LE(double(width) * height, TpImageSizeController::kMostArea) << name << ": " << width << " x " << height;
        EXPECT_LE(std::max(width, height), TpImageSizeController::kMostSide) << name;
        // The largest such size: one pixel more on either side is too much.
        EXPECT_TRUE(double(width + 1) * height > TpImageSizeController::kMostArea ||
                    double(width) * (height + 1) > TpImageSizeController::kMostArea ||
                    std::max(width, height) == TpImageSizeController::kMostSide)
            << name << ": " << width << " x " << height;
        // OK checks the fields again, so the resolution that was substituted has to pass the same
        // limits when it is read back.
        EXPECT_TRUE(view.onOKClicked()) << name << ": the fields as shown stand";
    }
}

TEST(ImageSizeRules, TypingOutOfRangeShowsNoSizeAndKeepsTheLast)
{
    RecordingView view(4000, 2000);
    // The Edited handlers follow the typing, while the Changed ones take a finished value and may
    // correct it. An allowed value takes effect at once and updates the other side's field.
    view.onDimensionsWidthEdited(2000);
    EXPECT_EQ(view.newWidth(), 2000);
    EXPECT_EQ(view.newHeight(), 1000) << "proportions";
    EXPECT_FLOAT_EQ(view.values[1], 1000);
    // A number may be out of range only because it is half typed, so there is no message and no
    // substitution: the size text turns to dashes and 2000 x 1000 stays in force.
    view.onDimensionsWidthEdited(50000);
    EXPECT_EQ(view.dimensionsText, "Pixel Dimensions: --");
    EXPECT_EQ(view.newWidth(), 2000);
    EXPECT_EQ(view.newHeight(), 1000);
    EXPECT_TRUE(view.messages.empty());
}

TEST(ImageSizeRules, UnitsChangeTheirFieldsAsTheCanvasSizesDo)
{
    // 1000 x 500 pixels at 100 per inch make a document of 10 x 5 inches, from which the converted
    // values below follow.
    RecordingView view(1000, 500, 100);
    view.onDimensionsWidthUnitChanged(TpImageSizeController::kPercent);
    EXPECT_EQ(view.units[1], TpImageSizeController::kPercent) << "both pixel fields";
    EXPECT_FLOAT_EQ(view.values[0], 100);
    view.onDocumentHeightUnitChanged(TpImageSizeController::kCentimetres);
    EXPECT_EQ(view.units[2], TpImageSizeController::kInches) << "the width keeps its unit";
    // 5 inches x 2.54 = 12.7 cm.
    EXPECT_FLOAT_EQ(view.values[3], 12.7f);
    view.onDocumentResolutionUnitChanged(TpImageSizeController::kPixelsPerCm);
    // 100 pixels per inch / 2.54 = 39.3701 pixels per centimetre: the same density in another
    // unit, so the picture must keep its pixels.
    EXPECT_NEAR(view.resolution(), 39.3701f, 1e-3);
    EXPECT_EQ(view.documentResolutionUnit(), TpUnits::kPixelsPerCm);
    // The fields now mix percent, inches and centimetres; OK must read them all back to the same
    // 1000 pixels.
    EXPECT_TRUE(view.onOKClicked());
    EXPECT_EQ(view.newWidth(), 1000);
}

} // namespace
