// The brush editor's controller over the factory library copied into a
// folder of its own: the delayed save as the user library file shows it,
// clamps, the brush-change flags the brush windows hear, the rows of the
// resize tool and the live brush a change reaches.  The window is a
// recording one.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BrushLibraryFixture.h"
#include "BrushParameters.h"
#include "BrushWindowsPort.h"
#include "FakeHost.h"
#include "LayerStack.h"
#include "PaintManager.h"
#include "TpBrush.h"
#include "TpModelessDialogManager.h"
#include "TpQBrushEditorDialogController.h"
#include "TpRecordingBrushEditorWindow.h"
#include "TpRecordingBrushWindows.h"
#include "TpServiceRegistry.h"
#include "qoTimer.h"

namespace {

using RecordingBrushWindows = TpRecordingBrushWindows;

// Each test starts with the factory library loaded, a recording port in place of the brush windows
// and Paintbrush chosen. The tests drive the controller directly and then look at four places: the
// live preset, the flags the port recorded, the calls a recording view logged, and the rows of the
// user library file.
class BrushEditorController : public BrushLibrary
{
protected:
    // The order matters: the brush names are looked up in the library that start() loads, and
    // choose() clears the flags of the port, which must be installed by then.
    void SetUp() override
    {
        BrushLibrary::SetUp();
        TpBrush::resetForTests();
        ASSERT_TRUE(start());
        windows = &TpServiceRegistry::theOne().install<BrushWindowsPort>(std::make_unique<RecordingBrushWindows>());
        choose(L"Paintbrush");
    }
    void TearDown() override
    {
        // The controller goes first, while the port and the library it works with are still there.
        controller.reset();
        TpServiceRegistry::theOne().remove<BrushWindowsPort>();
        TpBrush::resetForTests();
        BrushLibrary::TearDown();
    }

    unsigned idOf(const wchar_t* brush) const { return brushIdOf(brushes, brush); }
    // The brush tool takes the brush, and the editor hears of it.
    void choose(const wchar_t* brush)
    {
        // Setting the brush and telling the editor are two separate steps here. The flags this
        // causes are dropped, so that a test sees just those of its own changes.
        TpBrush::SetAndEnqueueBrush(idOf(brush));
        editor().notifyBrushChanged(1);
        windows->m_flags.clear();
    }
    // Made on first use, so a test that resets the controller gets a new one from the next call,
    // without the old one's view or pending save.
    TpQBrushEditorDialogController& editor()
    {
        if (!controller)
            controller = std::make_unique<TpQBrushEditorDialogController>();
        return *controller;
    }
    // Asked of the controller on each call, so that after choose() it yields the new brush's
    // preset; a reference kept from before would be to the old one.
    BrushPreset& preset() { return *editor().brushPreset(); }
    // A column of the brush's row in the user library file.
    std::string stored(const char* brush, const char* column) const
    {
        // Reads the file through the sqlite3 command line tool, past the program's own objects, so
        // that it shows what was really written. Error output is dropped: a missing file, a
        // missing row and a failed query all come back as an empty string.
        std::string out = shell("sqlite3 '" + prefsPath() + "/UserBrushes_v100.sqlite3' \"SELECT " + column +
                                " FROM Brush WHERE id = '" + brush + "'\" 2>/dev/null");
        while (!out.empty() && out.back() == '\n')
            out.pop_back();
        return out;
    }
    double storedNumber(const char* brush, const char* column) const
    {
        const std::string text = stored(brush, column);
        // -1 stands for nothing stored, which no radius can be mistaken for. Text that is not a
        // number makes std::stod throw.
        return text.empty() ? -1 : std::stod(text);
    }
    void fireSave()
    {
        // A failed ASSERT leaves just this helper, not the test that called it; it also keeps the
        // next line from asking for the id of a timer that is not pending.
        ASSERT_TRUE(editor().isSavePending());
        // Runs the timer's callback by hand, so that no test has to wait out the delay.
        qoTimer::handleTimerCallback(editor().saveTimer()->id());
    }

    std::unique_ptr<TpQBrushEditorDialogController> controller;
    // Owned by the service registry; valid from SetUp until TearDown removes the port.
    RecordingBrushWindows* windows = nullptr;
};

TEST_F(BrushEditorController, ChangesAreSavedOnceAfterAPause)
{
    // May be -1 when the brush has no row yet; the comparison before the pause holds either way,
    // as it looks for no change.
    const double before = storedNumber("Paintbrush", "maximumRadius");
    editor().changeParamValue(TpBrushParamCatalogue::kBasicSize, 30, true);
    ASSERT_TRUE(editor().isSavePending());
    EXPECT_EQ(editor().saveTimer()->interval(), 200u);
    EXPECT_FALSE(editor().saveTimer()->repeats());
    // The second change of the drag, before the delay passed, restarts it.
    editor().changeParamValue(TpBrushParamCatalogue::kBasicSize, 32, false);
    ASSERT_TRUE(editor().isSavePending());
    EXPECT_EQ(storedNumber("Paintbrush", "maximumRadius"), before) << "written before the pause";
    fireSave();
    EXPECT_FALSE(editor().isSavePending());
    EXPECT_DOUBLE_EQ(storedNumber("Paintbrush", "maximumRadius"), 32);
    // The basic size moves both ends of the radius in proportion. Paintbrush has them equal, so
    // the minimum lands on 32 as well.
    EXPECT_DOUBLE_EQ(storedNumber("Paintbrush", "minimumRadius"), 32);
}

TEST_F(BrushEditorController, AValueWithinAMillionthChangesNothing)
{
    TpRecordingBrushEditorWindow window;
    editor().setView(&window);
    // Attaching a view fills its log with the calls that build the window; they are cleared to
    // leave those of the change.
    window.m_log.clear();
    const float hardness = preset().getHardness();
    editor().changeParamValue(TpBrushParamCatalogue::kHardness, hardness + 1e-7f, false);
    EXPECT_FALSE(editor().isSavePending());
    EXPECT_TRUE(windows->m_flags.empty());
    EXPECT_TRUE(window.m_log.empty());
    EXPECT_FLOAT_EQ(preset().getHardness(), hardness);
    // Beyond it the change counts.
    editor().changeParamValue(TpBrushParamCatalogue::kHardness, hardness - 1e-4f, false);
    // The step of 1e-4 is a hundred times the threshold of a millionth, so it is saved, announced
    // with flag 8 and shown in the view.
    EXPECT_TRUE(editor().isSavePending());
    EXPECT_EQ(windows->m_flags, std::vector<int>{8});
    EXPECT_EQ(window.calls("setAdvancedParamValue").size(), 1u);
    EXPECT_EQ(window.calls("setAdvancedParamValue 0 ").size(), 1u) << "the hardness's slot";
    // The window is a local while the controller lives until TearDown, so it must be detached
    // before the test returns.
    editor().setView(nullptr);
}

TEST_F(BrushEditorController, TakingAnotherBrushWritesThePendingChangeFirst)
{
    editor().changeParamValue(TpBrushParamCatalogue::kMaxSize, 44, false);
    ASSERT_TRUE(editor().isSavePending());
    const unsigned pencil = idOf(L"Pencil");
    choose(L"Pencil");
    EXPECT_EQ(editor().brushId(), pencil);
    EXPECT_FALSE(editor().isSavePending());
    // No timer was fired: the switch itself wrote the value, and to the row of the brush that was
    // left, not to Pencil's.
    EXPECT_DOUBLE_EQ(storedNumber("Paintbrush", "maximumRadius"), 44);
}

TEST_F(BrushEditorController, ShutdownWritesAPendingSave)
{
    editor().changeParamValue(TpBrushParamCatalogue::kMaxSize, 55, false);
    ASSERT_TRUE(editor().isSavePending());
    // The write happens inside this call, since no timer would fire any more after a shutdown.
    editor().onAppShutdown();
    EXPECT_DOUBLE_EQ(storedNumber("Paintbrush", "maximumRadius"), 55);
    EXPECT_FALSE(editor().isSavePending());
}

TEST_F(BrushEditorController, ChangesAreClampedAsTheCatalogueSays)
{
    using C = TpBrushParamCatalogue;
    struct Case
    {
        const char* what;
        int id;
        BrushPreset::ParamRange radius, opacity;
        float value;
        BrushPreset::ParamRange wantRadius, wantOpacity;
    };
    // Each row gives the starting ranges, the value asked and the ranges expected. Keeping the
    // ratio means new minimum = old minimum * new maximum / old maximum: 10 * 20 / 40 = 5 for the
    // size, 0.2 * 0.4 / 0.8 = 0.1 for the opacity. Asking for 600 gives 511 first, then 10 * 511 /
    // 40 = 127.75. The maximum size alone leaves the minimum at 24.
    const Case cases[] = {
        {"radius beyond the limit", C::kMaxSize, {24, 24}, {1, 1}, 600, {24, 511}, {1, 1}},
        {"size keeps the ratio", C::kBasicSize, {10, 40}, {1, 1}, 20, {5, 20}, {1, 1}},
        // The minimum follows the maximum the brush takes, not the value asked.
        {"size beyond the limit", C::kBasicSize, {10, 40}, {1, 1}, 600, {127.75f, 511}, {1, 1}},
        {"opacity keeps the ratio", C::kBasicOpacity, {24, 24}, {0.2f, 0.8f}, 0.4f, {24, 24}, {0.1f, 0.4f}},
        {"opacity beyond 1", C::kBasicOpacity, {24, 24}, {0.5f, 0.5f}, 3, {24, 24}, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both ranges are set afresh, as the cases share one preset, and both are checked, so that
        // a size change that touched the opacity would show.
        preset().setRadius(c.radius);
        preset().setStrokeOpacity(c.opacity);
        editor().changeParamValue(c.id, c.value, false);
        EXPECT_FLOAT_EQ(preset().getRadius().minimum, c.wantRadius.minimum);
        EXPECT_FLOAT_EQ(preset().getRadius().maximum, c.wantRadius.maximum);
        EXPECT_FLOAT_EQ(preset().getStrokeOpacity().minimum, c.wantOpacity.minimum);
        EXPECT_FLOAT_EQ(preset().getStrokeOpacity().maximum, c.wantOpacity.maximum);
    }
    editor().changeParamValue(C::kHardness, 1.5f, false);
    EXPECT_FLOAT_EQ(preset().getHardness(), 1.5f) << "the hardness has no clamp of its own";
    editor().changeParamValue(C::kRotationJitter, 200, false);
    EXPECT_FLOAT_EQ(preset().getRotationJitter(), 180);
    editor().changeParamValue(C::kRadiusJitter, 200, false);
    EXPECT_FLOAT_EQ(preset().getRadiusJitter(), 20);
}

TEST_F(BrushEditorController, TheResizeToolsRowsClampAndAnswerWhatTheBrushHolds)
{
    TpQBrushEditorDialogController& e = editor();
    e.preparePrimaryParams();
    ASSERT_EQ(e.primaryParamCount(), 2);
    EXPECT_EQ(std::string(e.getPrimaryParamAt(0).m_label.asUTF8()), "Size");
    EXPECT_EQ(std::string(e.getPrimaryParamAt(1).m_label.asUTF8()), "Opacity");
    preset().setRadius({10, 40});
    // The rows were prepared before the radius was set, yet the value is the current one: a row
    // reads the brush when asked. For a size it is the maximum.
    EXPECT_FLOAT_EQ(e.getPrimaryParamAt(0).m_value, 40);
    // The return value is what the brush took, which the caller should show instead of what it
    // asked for; the minimum follows from 10 to 5.
    EXPECT_FLOAT_EQ(e.setPrimaryParam(0, 20, true), 20);
    EXPECT_FLOAT_EQ(preset().getRadius().minimum, 5);
    EXPECT_EQ(std::string(e.formatPrimaryParam(0, 20).asUTF8()), "20.0");
    EXPECT_EQ(std::string(e.formatPrimaryParam(1, 0.5f).asUTF8()), "50%");
    // An index from before a brush switch.
    const TpQBrushEditorDialog::Param none = e.getPrimaryParamAt(2);
    EXPECT_EQ(none.m_index, -1);
    EXPECT_EQ(none.m_id, -1);
    EXPECT_EQ(std::string(e.formatPrimaryParam(5, 1).asUTF8()), "");
    // With an index out of range the value comes back as it was given and the brush is left alone,
    // as the radius below shows.
    EXPECT_FLOAT_EQ(e.setPrimaryParam(-1, 3, false), 3);
    EXPECT_FLOAT_EQ(preset().getRadius().maximum, 20);
    // The angle goes to the brush, which keeps its own range.
    TpQBrushEditorDialog::Param angle;
    ASSERT_TRUE(e.getAngleParam(angle));
    EXPECT_EQ(std::string(angle.m_label.asUTF8()), "Rotation");
    EXPECT_EQ(int(angle.m_formatStyle), 1);
    EXPECT_FLOAT_EQ(angle.m_max, 360);
    EXPECT_FLOAT_EQ(e.setAngleParam(400, false), 400);
    EXPECT_EQ(std::string(e.formatAngleParam(45).asUTF8()), "45°");

    choose(L"Smudge Soft Round Brush");
    e.preparePrimaryParams();
    ASSERT_EQ(e.primaryParamCount(), 3);
    EXPECT_EQ(std::string(e.getPrimaryParamAt(2).m_label.asUTF8()), "Strength");
    EXPECT_FLOAT_EQ(e.setPrimaryParam(2, 1.3f, false), 1);
    float strength = 0;
    preset().getStrength(strength);
    EXPECT_FLOAT_EQ(strength, 1);
}

TEST_F(BrushEditorController, ABrushOfAMediumOffersItsOwnRowsWithSizeFirst)
{
    choose(L"Pencil");
    TpQBrushEditorDialogController& e = editor();
    ASSERT_FALSE(preset().isCustomizable());
    e.preparePrimaryParams();
    ASSERT_GT(e.primaryParamCount(), 0);
    ASSERT_LE(e.primaryParamCount(), 4);
    const TpQBrushEditorDialog::Param first = e.getPrimaryParamAt(0);
    EXPECT_EQ(std::string(first.m_label.asUTF8()), "Size");
    // An id of -1 alone does not mark an empty row: a medium's row has no catalogue id and is
    // known by m_index, its slot in the preset. An empty row has -1 in both.
    EXPECT_EQ(first.m_id, -1);
    EXPECT_FLOAT_EQ(first.m_value, preset().getMetaParamValueAt(size_t(first.m_index)));
    // A value beyond the medium's range comes back at its end.
    const BrushPreset::ParamRange range = preset().getMetaParamRange(size_t(first.m_index));
    EXPECT_FLOAT_EQ(e.setPrimaryParam(0, range.maximum + 100, false), range.maximum);
    EXPECT_TRUE(e.isSavePending());
    // A second preparation leaves the rows alone.
    const int count = e.primaryParamCount();
    e.preparePrimaryParams();
    EXPECT_EQ(e.primaryParamCount(), count);
}

TEST_F(BrushEditorController, TheBrushWindowsHearWhatChanged)
{
    TpRecordingBrushEditorWindow window;
    editor().setView(&window);
    // Clears the flags, runs the change and returns what it alone made the port record, in order.
    auto heard = [&](auto change) {
        windows->m_flags.clear();
        change();
        return windows->m_flags;
    };
    EXPECT_EQ(heard([&] { editor().onBrushNameChanged(IString(L"My Brush")); }), std::vector<int>{2});
    EXPECT_EQ(utf8(preset().getPersonalizedName()), "My Brush");
    window.m_log.clear();
    // An empty name is refused: no flag is sent, and the view is given the old name again, so that
    // its field does not stay blank.
    EXPECT_EQ(heard([&] { editor().onBrushNameChanged(IString()); }), std::vector<int>{});
    EXPECT_EQ(window.calls("setBrushName"), std::vector<std::string>{"setBrushName My Brush"});
    editor().changeParamValue(TpBrushParamCatalogue::kMaxSize, 100, false);
    EXPECT_EQ(heard([&] { editor().resetBrushToDefault(); }), (std::vector<int>{8, 255}));
    EXPECT_FLOAT_EQ(preset().getRadius().maximum, 24) << "the parameters are the factory's again";
    EXPECT_EQ(utf8(preset().getPersonalizedName()), "My Brush") << "the name stays";
    window.m_log.clear();
    EXPECT_EQ(heard([&] { editor().changeParamValue(26, 3, false); }), std::vector<int>{});
    EXPECT_TRUE(window.m_log.empty());
    editor().show();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(heard([&] { editor().hide(); }), std::vector<int>{255});
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(heard([&] { editor().hide(); }), std::vector<int>{}) << "hiding a hidden window";
    editor().setView(nullptr);
}

TEST_F(BrushEditorController, TheWindowIsBuiltFromTheCatalogue)
{
    TpRecordingBrushEditorWindow window;
    editor().setView(&window);
    // The trailing space keeps addBrushTypeSeparator out of the count, as the log is matched by
    // how a call begins.
    EXPECT_EQ(window.calls("addBrushType ").size(), 23u);
    EXPECT_EQ(window.calls("addBrushTypeSeparator").size(), 4u);
    EXPECT_EQ(window.calls("addTiltOption"),
              (std::vector<std::string>{"addTiltOption 0 Off", "addTiltOption 1 Rotate to Stroke",
                                        "addTiltOption 2 Controlled by stylus tilt"}));
    // The types are not listed in numeric order: the second entry is type 2. A position in the
    // list therefore cannot serve as the type.
    EXPECT_EQ(window.calls("addCaptureType "),
              (std::vector<std::string>{"addCaptureType 0 Off", "addCaptureType 2 Shape",
                                        "addCaptureType 1 Shape + Colors"}));
    EXPECT_EQ(window.calls("addAdvancedParamWidget").size(), 16u);
    EXPECT_EQ(window.calls("addAdvancedParamWidget 4").front(),
              "addAdvancedParamWidget 4 20 14 Size Randomize 0..20 0");
    // The stored collapse mask 16 keeps only "Randomize" collapsed.
    EXPECT_EQ(window.calls("hideSection"), std::vector<std::string>{"hideSection 4"});
    EXPECT_EQ(window.calls("showSection").size(), 4u);
    EXPECT_FALSE(editor().isSectionVisible(4));
    editor().toggleSection(4);
    EXPECT_TRUE(editor().isSectionVisible(4));
    EXPECT_FALSE(TpModelessDialogManager::theOne().isBrushPropertyGroupCollapsed(5));
    editor().toggleSection(4);
    EXPECT_TRUE(TpModelessDialogManager::theOne().isBrushPropertyGroupCollapsed(5));

    // The basic rows are looked for after show(), so the building calls are cleared first.
    window.m_log.clear();
    editor().show();
    EXPECT_EQ(window.calls("addBasicParamWidget"),
              (std::vector<std::string>{"addBasicParamWidget 22 0 Size 0.1..511 24",
                                        "addBasicParamWidget 21 1 Opacity 0.01..1 1"}));
    // The space after the 1 keeps slots 10 and up from matching.
    EXPECT_EQ(window.calls("setAdvancedParamValue 1 "), std::vector<std::string>{"setAdvancedParamValue 1 24"});
    window.m_log.clear();
    editor().changeParamValue(TpBrushParamCatalogue::kBasicSize, 30, true);
    EXPECT_EQ(window.calls("setAdvancedParamValue"),
              (std::vector<std::string>{"setAdvancedParamValue 1 30", "setAdvancedParamValue 2 30"}));
    EXPECT_EQ(window.calls("setBasicParamValue"), std::vector<std::string>{"setBasicParamValue 0 30"});
    // One prefix covers the scheduling of both the stroke preview and the stamp preview.
    EXPECT_EQ(window.calls("schedule").size(), 2u);
    editor().hide();
    editor().setView(nullptr);
}

TEST_F(BrushEditorController, BlurAndSharpenRestWhileTheirSliderIsDragged)
{
    // Blur and sharpen are switches of a layer stack, so the test needs a current one to read them
    // from.
    const int slot = PaintCore.AddLayerStack(FakeHost::viewerParms(100, 80));
    ASSERT_NE(slot, -1);
    ASSERT_EQ(PaintCore.GetCurrentLayerStack(), slot);
    const LayerStack& stack = *PaintCore.GetLayerStack(slot);
    choose(L"Blur");
    ASSERT_FALSE(preset().isCustomizable());
    const BrushPreset::ParamRange range = preset().getMetaParamRange(0);
    const float value = (range.minimum + range.maximum) / 2;
    editor().changeParamValue(0, value, true);
    EXPECT_FALSE(stack.IsBlurEnabled());
    EXPECT_FALSE(stack.IsSharpenEnabled());
    EXPECT_FLOAT_EQ(preset().getMetaParamValueAt(0), value);
    windows->m_flags.clear();
    // The release sends the value the drag ended on: the brush is applied
    // again all the same.
    editor().changeParamValue(0, value, false);
    // An unchanged value is otherwise ignored; were it ignored here too, both effects would stay
    // off after the drag.
    EXPECT_TRUE(stack.IsBlurEnabled());
    EXPECT_TRUE(stack.IsSharpenEnabled());
    EXPECT_EQ(windows->m_flags, std::vector<int>{8});
    PaintCore.ResetForTests();
}

// The walking skeleton: a size change through the resize tool's rows is the
// brush of the next stroke, and a later start reads it back.
TEST_F(BrushEditorController, ASizeChangeReachesTheNextStrokeAndTheLibrary)
{
    // Taken before the restart, to find the same brush again in the reloaded library.
    const unsigned paintbrush = idOf(L"Paintbrush");
    TpBrushEditorParams& params = editor();
    params.preparePrimaryParams();
    params.updatePrimaryParam(0, 40, true);
    // The paint core has the new size at once, while the save is still waiting.
    EXPECT_FLOAT_EQ(PaintCore.GetBrushParameters().maxRadius, 40);
    // The save must run before the controller is dropped and the library started again, so that
    // the 40 read at the end comes from the file.
    fireSave();
    controller.reset();
    ASSERT_TRUE(start());
    EXPECT_FLOAT_EQ(brushes.getPresetById(paintbrush)->getRadius().maximum, 40);
}

} // namespace
