// The flipbook export: the frame size within the export's limits, with and
// without proportions, the least side of a video, the ranges each kind
// takes, and the Qt dialog's options on the offscreen platform, with its
// alerts recorded.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "DialogTestSupport.h"
#include "TpCocoaFlipBookExportDialog.h"
#include "TpMacFlipBookExportController.h"

namespace {

using Unit = TpFlipBookExportController::Unit;

std::string utf8(const qoString::IString& text)
{
    // A null result becomes an empty string, since std::string may not be built from a null
    // pointer.
    const char* bytes = text.asUTF8();
    return bytes ? bytes : "";
}

// Frames count from 1, so the last frame equals the number of frames. The kind is left at the
// default of qoExportOptions, which the tests below expect to be a PNG sequence.
qoExportOptions flipbook(int width, int height, int frames, int fps)
{
    qoExportOptions options;
    options.m_startFrame = 1;
    options.m_endFrame = frames;
    options.m_width = width;
    options.m_height = height;
    options.m_frameRate = fps;
    return options;
}

// Stands in for the dialog so that the rules run without a window: what the rules send to the view
// is stored, and what they read back comes from the same members. Each message is kept as its
// title, a colon and its text.
class RecordingView : public TpFlipBookExportController
{
public:
    // Possible in the constructor because setExportOption only fills the base's own members and
    // calls none of the view methods overridden here.
    explicit RecordingView(const qoExportOptions& options) { setExportOption(options); }
    bool doModal(TpDevuroWindowController*) override { return false; }
    void exitModal(bool) override {}
    void setFrameSizeWidth(float v, Unit u) override { width = {v, u}; }
    void setFrameSizeHeight(float v, Unit u) override { height = {v, u}; }
    void getFrameSize(float& w, Unit& wu, float& h, Unit& hu) override
    {
        w = width.first;
        wu = width.second;
        h = height.first;
        hu = height.second;
    }
    void resetFrameRange(int s, int e) override { range = {s, e}; }
    void getFrameRange(int& s, int& e) override
    {
        s = range.first;
        e = range.second;
    }
    void showFrameSizeWidthCorrectionMessage(const qoString::IString& t, const qoString::IString& m) override
    {
        messages.push_back(utf8(t) + ": " + utf8(m));
    }
    void showFrameSizeHeightCorrectionMessage(const qoString::IString& t, const qoString::IString& m) override
    {
        messages.push_back(utf8(t) + ": " + utf8(m));
    }
    void showFrameRangeCorrectionMessage(const qoString::IString& t, const qoString::IString& m) override
    {
        messages.push_back(utf8(t) + ": " + utf8(m));
    }

    // These hide the base's private functions of the same names. A test may set them to act as
    // typed input or read them as what the rules displayed.
    std::pair<float, Unit> width{0, kPixels}, height{0, kPixels};
    std::pair<int, int> range{0, 0};
    std::vector<std::string> messages;
};

// The whole expected message, in the form the recorder stores, so a change in the alert's wording
// fails these tests too.
std::string correction(const char* title, const char* least, const char* most)
{
    return std::string(title) + ": A value between " + least + " and " + most +
           " is required. The nearest value was substituted.";
}

// In the first case 2000 exceeds 1440, the width that 4 to 3 allows at a height of 1080, and the
// least is 16 * 4 / 3 = 21.33, shown as 21. The other two cases drop proportions, so the height
// stays at 800 and only the kind's least side, 64 or 16, matters.
TEST(FlipBookExportRules, AFrameSizeOutOfRangeIsCorrectedWithItsBounds)
{
    const struct
    {
        const char* name;
        int width, height;
        qoExportOptions::exportType type;
        bool keep;
        float typed;
        float newWidth, newHeight;
        std::string message;
    } cases[] = {
        {"proportions of 4 to 3", 2048, 1536, qoExportOptions::kPNGSequence, true, 2000, 1440, 1080,
         correction("Invalid Width", "21 pixels", "1440 pixels")},
        {"a video's least side", 1000, 800, qoExportOptions::kMOV, false, 40, 64, 800,
         correction("Invalid Width", "64 pixels", "1920 pixels")},
        {"a sequence's least side", 1000, 800, qoExportOptions::kPNGSequence, false, 10, 16, 800,
         correction("Invalid Width", "16 pixels", "1920 pixels")},
    };
    for (const auto& c : cases) {
        RecordingView view(flipbook(c.width, c.height, 24, 24));
        // The kind comes after the constructor, whose setExportOption would replace it with the
        // one in the options.
        view.setExportOptionType(c.type);
        view.setKeepProportions(c.keep);
        EXPECT_TRUE(view.onFrameSizeWidthChanged(c.typed)) << c.name;
        EXPECT_EQ(view.newWidth(), c.newWidth) << c.name;
        // Compared as a whole number because a derived height may carry an extra half pixel.
        EXPECT_EQ(int(view.newHeight()), c.newHeight) << c.name;
        // Comparing the whole list also proves that the correction gave exactly one message.
        EXPECT_EQ(view.messages, std::vector<std::string>{c.message}) << c.name;
    }
}

// 50 percent of 1000 is 500, and 500 / 1.25 plus the rounding half is a held height of 400.5,
// which reads as 400.
TEST(FlipBookExportRules, PercentOfTheDocumentKeepsTheProportions)
{
    RecordingView view(flipbook(1000, 800, 24, 24));
    view.onFrameSizeWidthUnitChanged(TpFlipBookExportController::kPercent);
    EXPECT_FALSE(view.onFrameSizeWidthChanged(50));
    EXPECT_EQ(view.newWidth(), 500);
    EXPECT_EQ(int(view.newHeight()), 400);
    // Only the width's unit was changed, so the height reaches the view as plain pixels, fraction
    // included.
    EXPECT_EQ(view.height.first, view.newHeight()) << "the height field in pixels";
    EXPECT_EQ(utf8(TpFlipBookExportController::formatField(view.height.first, TpFlipBookExportController::kPixels)),
              "400");
}

// Covers a single frame for both sequences and for two kinds that need more, the shortest
// animation of two frames, a reversed range, a start before 1 and an end past the last frame, 24.
TEST(FlipBookExportRules, OneFrameIsARangeForASequenceOnly)
{
    const struct
    {
        qoExportOptions::exportType type;
        int start, end;
        bool refused;
    } cases[] = {
        {qoExportOptions::kPNGSequence, 5, 5, false}, {qoExportOptions::kPSDSequence, 5, 5, false},
        {qoExportOptions::kAnimatedGIF, 5, 5, true},  {qoExportOptions::kMOV, 5, 5, true},
        {qoExportOptions::kAnimatedGIF, 5, 6, false}, {qoExportOptions::kPNGSequence, 6, 5, true},
        {qoExportOptions::kPNGSequence, 0, 5, true},  {qoExportOptions::kPNGSequence, 3, 25, true},
    };
    for (const auto& c : cases) {
        RecordingView view(flipbook(1000, 800, 24, 24));
        view.setExportOptionType(c.type);
        // The view starts with the typed range, so a refusal shows as that range being overwritten
        // with 1 to 24.
        view.range = {c.start, c.end};
        EXPECT_EQ(view.onFrameRangeChanged(c.start, c.end), c.refused) << c.type << ": " << c.start << "-" << c.end;
        if (c.refused) {
            EXPECT_EQ(view.range, (std::pair<int, int>{1, 24}));
            EXPECT_EQ(view.messages, std::vector<std::string>{correction("Invalid Range", "1", "24")});
        }
    }
}

// A rate of 24 is a preset and must not appear twice; 20 must land between two presets and 60
// after the last.
TEST(FlipBookExportRules, TheDocumentsOwnRateIsOffered)
{
    EXPECT_EQ(RecordingView(flipbook(100, 100, 5, 24)).getFPSPresetsList(), (std::vector<int>{12, 24, 25, 30}));
    EXPECT_EQ(RecordingView(flipbook(100, 100, 5, 20)).getFPSPresetsList(), (std::vector<int>{12, 20, 24, 25, 30}));
    EXPECT_EQ(RecordingView(flipbook(100, 100, 5, 60)).getFPSPresetsList(), (std::vector<int>{12, 24, 25, 30, 60}));
}

// Runs the real controller and Qt dialog together. GoogleTest makes a new fixture for each test,
// so units and proportions chosen in one do not reach the next, as they would with the shared
// instance.
class FlipBookExportDialog : public ::testing::Test
{
protected:
    // Runs the dialog on the flipbook's options; true for Export.
    bool exportWith(const qoExportOptions& options, const std::function<void(TpCocoaFlipBookExportDialog&)>& script)
    {
        // The options go in before the showing, because the dialog fills its controls from them
        // when it starts.
        m_controller.setExportOption(options);
        bool ok = false;
        // The dialog is made inside doModal and gone when it returns, so it is fetched through a
        // callable during the run and not passed as a pointer up front.
        duringModalRun([&] { ok = m_controller.showDialog(nullptr); }, [&] { return m_controller.dialog(); },
                       [&](QDialog& dialog) { script(static_cast<TpCocoaFlipBookExportDialog&>(dialog)); },
                       [](QDialog& dialog) { static_cast<TpCocoaFlipBookExportDialog&>(dialog).onCancel(); });
        return ok;
    }
    template <typename Widget> static Widget* find(QDialog& dialog, const char* outlet)
    {
        return outletOf<Widget>(dialog, outlet);
    }
    static void type(QLineEdit* field, const QString& text) { typeInto(field, text); }
    static void exportNow(QDialog& dialog) { find<QPushButton>(dialog, "m_ok")->click(); }
    // Read after the run: the controller outlives the dialog and holds the result.
    qoExportOptions exported() const { return m_controller.getExportOption(); }

    TpMacFlipBookExportController m_controller;
    RecordedAlerts m_alerts;
};

// The range 3 to 10 is typed and then given up by choosing all frames, so the export must cover 1
// to 24 and not the numbers left in the fields.
TEST_F(FlipBookExportDialog, AllFramesExportsEveryFrameWhateverTheFieldsHold)
{
    EXPECT_TRUE(exportWith(flipbook(1000, 800, 24, 24), [&](TpCocoaFlipBookExportDialog& dialog) {
        find<QRadioButton>(dialog, "m_exportFrameRangeFrom")->click();
        EXPECT_TRUE(find<QLineEdit>(dialog, "m_exportFrameStart")->isEnabled());
        type(find<QLineEdit>(dialog, "m_exportFrameStart"), "3");
        type(find<QLineEdit>(dialog, "m_exportFrameEnd"), "10");
        find<QRadioButton>(dialog, "m_exportFrameRangeAll")->click();
        EXPECT_FALSE(find<QLineEdit>(dialog, "m_exportFrameStart")->isEnabled());
        exportNow(dialog);
    }));
    EXPECT_EQ(exported().m_startFrame, 1);
    EXPECT_EQ(exported().m_endFrame, 24);
    EXPECT_EQ(exported().m_type, qoExportOptions::kPNGSequence);
    EXPECT_EQ(exported().m_width, 1000) << "the document's size at first";
}

// The same steps, frame 5 to frame 5, are run for two kinds: the sequence accepts them without an
// alert, the animation refuses them.
TEST_F(FlipBookExportDialog, ARangeOfOneFrameIsAPNGSequenceButNoAnimatedGIF)
{
    const auto oneFrame = [&](TpCocoaFlipBookExportDialog& dialog) {
        find<QRadioButton>(dialog, "m_exportFrameRangeFrom")->click();
        type(find<QLineEdit>(dialog, "m_exportFrameStart"), "5");
        type(find<QLineEdit>(dialog, "m_exportFrameEnd"), "5");
        exportNow(dialog);
    };
    EXPECT_TRUE(exportWith(flipbook(1000, 800, 24, 24), oneFrame));
    EXPECT_EQ(exported().m_startFrame, 5);
    EXPECT_EQ(exported().m_endFrame, 5);
    EXPECT_EQ(int(m_alerts.alerts.size()), 0);

    EXPECT_FALSE(exportWith(flipbook(1000, 800, 24, 24), [&](TpCocoaFlipBookExportDialog& dialog) {
        // Entry 4 of the list is the animated GIF, which switches looping on by itself.
        choose(find<QComboBox>(dialog, "m_exportType"), 4);
        EXPECT_TRUE(find<QCheckBox>(dialog, "m_exportAnimationLoop")->isChecked());
        oneFrame(dialog);
        // A refused range must leave the window open with the full range back in the fields;
        // Escape then ends the run, which is why exportWith gives false.
        EXPECT_TRUE(dialog.isVisible()) << "the range was refused";
        EXPECT_EQ(find<QLineEdit>(dialog, "m_exportFrameStart")->text(), "1");
        EXPECT_EQ(find<QLineEdit>(dialog, "m_exportFrameEnd")->text(), "24");
        QTest::keyClick(&dialog, Qt::Key_Escape);
    }));
    // The number of alerts is left open, as the range may be checked both when a field is left and
    // on Export.
    EXPECT_GE(int(m_alerts.alerts.size()), 1);
}

// The width is given in percent while the height stays in pixels: 50 percent of 1000 is 500, and
// the height follows to 400 before Export is pressed.
TEST_F(FlipBookExportDialog, ACustomSizeInPercentAndTheDocumentsRate)
{
    EXPECT_TRUE(exportWith(flipbook(1000, 800, 24, 20), [&](TpCocoaFlipBookExportDialog& dialog) {
        choose(find<QComboBox>(dialog, "m_exportType"), 3);
        // 20 is not a preset, so it must have been added to the list and selected.
        EXPECT_EQ(find<QComboBox>(dialog, "m_exportFrameRate")->currentText(), "20");
        find<QCheckBox>(dialog, "m_exportFrameSizeMatch")->click();
        // Entry 1 is percent, the same number as kPercent.
        choose(find<QComboBox>(dialog, "m_exportFrameSizeWidthType"), 1);
        type(find<QLineEdit>(dialog, "m_exportFrameSizeWidth"), "50");
        EXPECT_EQ(find<QLineEdit>(dialog, "m_exportFrameSizeHeight")->text(), "400");
        exportNow(dialog);
    }));
    EXPECT_EQ(exported().m_type, qoExportOptions::kMP4);
    EXPECT_EQ(exported().m_width, 500);
    EXPECT_EQ(exported().m_height, 400);
    EXPECT_EQ(exported().m_frameRate, 20);
}

// A custom width of 500 is typed first, then the kind changes to PSD. That turns matching the
// document back on and locks it, so the export must be 1000 by 800 again.
TEST_F(FlipBookExportDialog, APSDSequenceKeepsTheDocumentsSize)
{
    EXPECT_TRUE(exportWith(flipbook(1000, 800, 24, 24), [&](TpCocoaFlipBookExportDialog& dialog) {
        find<QCheckBox>(dialog, "m_exportFrameSizeMatch")->click();
        type(find<QLineEdit>(dialog, "m_exportFrameSizeWidth"), "500");
        choose(find<QComboBox>(dialog, "m_exportType"), 1);
        EXPECT_TRUE(find<QCheckBox>(dialog, "m_exportFrameSizeMatch")->isChecked());
        EXPECT_FALSE(find<QCheckBox>(dialog, "m_exportFrameSizeMatch")->isEnabled());
        exportNow(dialog);
    }));
    EXPECT_EQ(exported().m_type, qoExportOptions::kPSDSequence);
    EXPECT_EQ(exported().m_width, 1000);
    EXPECT_EQ(exported().m_height, 800);
}

} // namespace
