// The action types the program registers in one place, and the event kinds:
// each action type that exists so far is there and makes its action, and
// nothing else is (beside the test actions of the tests' support library);
// the event kinds are the factory's own and those the tools register.  Each
// class that lands adds its name here.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestActionLog.h"
#include "TpActionTypes.h"
#include "TpStrokeEvents.h"
#include "qoAction.h"
#include "qoActionEvent.h"
#include "qoActionFactory.h"
#include "qoEventFactory.h"

// The program's action types, registered as the program does at start.
const bool sActionTypes = (TpActionTypes::registerAll(), true);

namespace {

TEST(RegisteredActions, AreTheClassesThatExistSoFar)
{
    const struct
    {
        const char* name;
        const char* destroyed; // what the class logs when it goes; null: nothing
    } expected[] = {
        // The view, brush, colour and editor actions, the user's undo and redo, and
        // the canvas and layer-property actions, and the file commands.
        {"ActualSize", nullptr},
        {"AddImage", nullptr},
        {"Brush", nullptr},
        {"BrushResize", nullptr},
        {"CanvasSize", nullptr},
        {"ChangeBackground", nullptr},
        {"ChangeBrush", nullptr},
        {"ChangeColor", nullptr},
        {"ChangeColorJitter", nullptr},
        {"ChangeFloodFillSampleOption", nullptr},
        {"ChangeFloodFillTolerance", nullptr},
        {"ChangeLayer", nullptr},
        {"Clear", nullptr},
        {"Copy", nullptr},
        {"Crop", nullptr},
        {"CropNew", nullptr},
        {"Cut", nullptr},
        {"DisplayEditors", nullptr},
        {"EditTextLayer", nullptr},
        {"ExportFile", nullptr},
        {"FileNew", nullptr},
        {"FileNext", nullptr},
        {"FilePrev", nullptr},
        {"FlipBrush", nullptr},
        {"FlipCanvas", nullptr},
        {"FloodFill", nullptr},
        {"GradientFillReverseOption", nullptr},
        {"GrowCanvas", nullptr},
        {"ImageColor", nullptr},
        {"ImageSize", nullptr},
        {"ImportImages", nullptr},
        {"Lasso", nullptr},
        {"LastBrush", nullptr},
        {"LayerTransparency", nullptr},
        {"LayersEditorOperation", nullptr},
        {"LinearFillAction", nullptr},
        {"Nub", nullptr},
        {"OpenFile", nullptr},
        {"PanZoom", nullptr},
        {"RadialFillAction", nullptr},
        {"Redo", nullptr},
        {"RenameLayer", nullptr},
        {"ReorderLayers", nullptr},
        {"RotateCanvas", nullptr},
        {"SaveFile", nullptr},
        {"SaveFileAs", nullptr},
        {"Scroll", nullptr},
        {"Select", nullptr},
        {"SelectNew", nullptr},
        {"SnapAction", nullptr},
        {"SnapSwitch", nullptr},
        {"SolidFillAction", nullptr},
        {"Symmetry", nullptr},
        // The test actions of the tests' support library.
        {"TestPersistentAction", "destroy persistent"},
        {"TestPlainAction", "destroy "},
        // The layer pane's selections.
        {"TpSelectLayer", nullptr},
        {"TpToggleSelectLayer", nullptr},
        {"TpWarpAction", nullptr},
        {"TransformLayer", nullptr},
        {"Undo", nullptr},
        {"ZoomToFit", nullptr},
    };
    std::vector<std::string> registered, expectedNames;
    for (const qoString::CString& name : qoActionFactory::instance()->registeredNames())
        registered.push_back(name.asChar());
    for (const auto& e : expected)
        expectedNames.push_back(e.name);
    EXPECT_EQ(registered, expectedNames);

    for (const auto& e : expected) {
        qoAction* action = qoActionFactory::instance()->createAction(e.name, nullptr, {});
        ASSERT_NE(action, nullptr) << e.name;
        EXPECT_STREQ(action->stringName().asChar(), e.name);
        TestActionLog::clear();
        qoAction::destroy(action);
        if (!e.destroyed) {
            EXPECT_TRUE(TestActionLog::entries().empty()) << e.name;
            continue;
        }
        ASSERT_EQ(TestActionLog::entries().size(), 1u) << e.name;
        EXPECT_EQ(TestActionLog::entries()[0].substr(0, TestActionLog::entries()[0].rfind(" @")), e.destroyed);
    }
}

TEST(RegisteredEventKinds, AreTheFactorysOwnAndThoseRegisteredSoFar)
{
    const std::vector<unsigned> expected = {1,
                                            3,
                                            22,
                                            TpStrokeDeltaEvent::kCode,
                                            TpStrokePointEvent::kCode,
                                            TpPreviewDeltaEvent::kCode,
                                            TpPreviewPointEvent::kCode,
                                            TpStrokeDownEvent::kCode,
                                            TpStrokeUpEvent::kCode,
                                            39,
                                            40,
                                            41,
                                            TpGuidesToolEvent::kCode};
    std::vector<unsigned> made;
    for (unsigned code = 0; code <= 0xffff; ++code) {
        const std::unique_ptr<qoActionEvent> event(qoEventFactory::instance()->createEvent((unsigned short)code));
        if (event) {
            made.push_back(code);
            EXPECT_EQ(event->name(), code);
        }
    }
    EXPECT_EQ(made, expected);
}

} // namespace
