// The canvas and layer-property actions on a real engine canvas, built from
// recorded properties as a replay builds them: each is one undo step that
// undo takes back and redo makes again; what each refuses; the flip's
// diagnostic line; the colour balance's colour indexes.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <limits>
#include <string>
#include <vector>

#include "ColorAdjustParm.h"
#include "ComparableCanvas.h"
#include "ImageAnalysisData.h"
#include "PaintManager.h"
#include "TestStrokeAction.h"
#include "TpActionTypes.h"
#include "TpAdjustColorCommand.h"
#include "TpCropCommand.h"
// Names the library of the layer-property actions, made here by name.
#include "TpLayerActions.h"
#include "TpDevuroDocument.h"
#include "UndoCanvas.h"
#include "ilVQMemoryImg.h"
#include "qoActionFactory.h"
#include "qoArray.h"
#include "qoDictionary.h"
#include "qoImageValue.h"
#include "qoNumberValue.h"
#include "qoStringValue.h"
#include "qoUndoManager.h"

// The program's action types, registered as the program does at start.
const bool sActionTypes = (TpActionTypes::registerAll(), true);

namespace {

using Keys = std::vector<std::pair<const wchar_t*, double>>;

qoDictionary* dictionary(const Keys& keys)
{
    qoDictionary* d = new qoDictionary();
    for (const auto& key : keys)
        d->setValueForKey(key.first, new qoNumberValue(key.second));
    return d;
}

// The action of the name as a replay makes it from the keys.
std::unique_ptr<qoAction> recorded(const char* name, qoDictionary* properties)
{
    std::unique_ptr<qoAction> action(qoActionFactory::instance()->createAction(name, properties, {}));
    properties->release();
    return action;
}

std::unique_ptr<qoAction> recorded(const char* name, const Keys& keys)
{
    return recorded(name, dictionary(keys));
}

qoDictionary* transparency(double opacity)
{
    qoDictionary* d = dictionary({{L"transparency", opacity}});
    qoArray* old = new qoArray();
    old->addValue(new qoNumberValue(1.0f));
    d->setValueForKey(L"oldTransparency", old);
    qoArray* layers = new qoArray();
    layers->addValue(new qoNumberValue(1));
    d->setValueForKey(L"layerIndex", layers);
    return d;
}

qoDictionary* imageSize(double width, double height, double resolution, const wchar_t* unit)
{
    qoDictionary* d = dictionary({{L"width", width}, {L"height", height}, {L"resolution", resolution}});
    d->setValueForKey(L"resolutionUnit", new qoStringValue(qoString::IString(unit)));
    return d;
}

// A stroke on the bottom layer and a second, empty layer above it, on a
// canvas image of its own as the program's canvases have.
struct PaintedCanvas
{
    PaintedCanvas()
    {
        TpCropCommand::resizeCanvasImage(100, 80);
        canvas.stroke(20);
        PaintCore.AddLayer(nullptr, nullptr, false, false, false, canvas.stack(), false, 0, 0, -2, true, false,
                           false, nullptr, true);
        PaintCore.SetCurrentLayer(1, canvas.stack(), false, false, true);
        canvas.stroke(50);
        canvas.manager().clearAllGroups();
    }
    UndoCanvas canvas;
};

std::string resolutionOf(UndoCanvas& c)
{
    float resolution = 0;
    TpUnits::ResolutionUnit unit = TpUnits::kPixelsPerInch;
    c.document().getResolution(resolution, unit);
    return "resolution " + std::to_string(resolution) + " unit " + std::to_string(int(unit)) + "\n";
}

// "RenameLayer" of layer 1 to the name, with a small picture, or none.
qoDictionary* rename(const wchar_t* name, double layer, bool withImage)
{
    qoDictionary* d = dictionary({{L"textVisible", 1}, {L"thumbnailVisible", 0}, {L"layerIndex", layer}});
    d->setValueForKey(L"layerText", new qoStringValue(qoString::IString(name)));
    if (withImage)
        d->setValueForKey(L"layerImage",
                          new qoImageValue(new ilVQMemoryImg(ilSize(8, 8, 1, 4), ilUChar, ilInterleaved)));
    return d;
}

struct StepRow
{
    const char* name;
    const char* action;
    std::function<qoDictionary*()> properties;
    const char* step; // the undo step it makes
};

TEST(CanvasActions, EachRecordedActionIsOneStepThatUndoAndRedoFollow)
{
    const StepRow rows[] = {
        {"flip the canvas", "FlipCanvas", [] { return dictionary({{L"flipVertical", 1}}); }, "FlipCommand"},
        {"mirror the current layer", "FlipCanvas",
         [] { return dictionary({{L"flipVertical", 0}, {L"flipLayerOnly", 1}}); }, "FlipCommand"},
        {"invert", "ImageColor", [] { return dictionary({{L"type", 4}}); }, "AdjustColor"},
        {"colour balance", "ImageColor",
         [] { return dictionary({{L"type", 2}, {L"parm1", -0.3}, {L"parm2", 0.2}, {L"parm3", 0}, {L"parm4", 0}}); },
         "AdjustColor"},
        {"hue with lightness 0", "ImageColor",
         [] { return dictionary({{L"type", 1}, {L"parm1", 30}, {L"parm2", 0.2}, {L"parm3", 0}}); },
         "AdjustColor"},
        {"opacity at 0", "LayerTransparency", [] { return transparency(0); }, "LayerTransparency"},
        {"background", "ChangeBackground",
         [] {
             return dictionary({{L"newState", 1}, {L"newColor", 0xff00ff00u}, {L"oldState", 1}, {L"oldColor", 0xffffffffu}});
         },
         "ChangeBackgroundLayer"},
        {"current layer", "ChangeLayer",
         [] { return dictionary({{L"layerIndex", 2}, {L"oldLayerIndex", 1}}); }, "ChangeLayerCommand"},
        {"canvas size, cutting", "CanvasSize",
         [] { return dictionary({{L"width", 60}, {L"height", 50}, {L"anchorX", 0}, {L"anchorY", 0}}); },
         "CropCommand"},
        {"canvas size, growing", "CanvasSize",
         [] { return dictionary({{L"width", 300}, {L"height", 200}, {L"anchorX", 1}, {L"anchorY", -1}}); },
         "CropCommand"},
        {"grow the canvas", "GrowCanvas", [] { return dictionary({{L"dy", 30}}); }, "GrowCanvasCommand"},
        {"image size", "ImageSize", [] { return imageSize(150, 40, 144, L"pixels/cm"); }, "ScaleCanvasCommand"},
        {"resolution only", "ImageSize", [] { return imageSize(100, 80, 300, L"pixels/inch"); },
         "ScaleCanvasCommand"},
        {"rename", "RenameLayer", [] { return rename(L"Sky", 1, true); }, "RenameLayer"},
        {"turn right", "RotateCanvas", [] { return dictionary({{L"rotateRight", 1}}); }, "Rotate"},
        {"turn left", "RotateCanvas", [] { return dictionary({{L"rotateRight", 0}}); }, "Rotate"},
    };
    for (const StepRow& row : rows) {
        SCOPED_TRACE(row.name);
        PaintedCanvas painted;
        UndoCanvas& c = painted.canvas;
        const auto state = [&] { return withCanvas(c.stack(), c.fingerprint()).text + resolutionOf(c); };
        const std::string before = state();
        ASSERT_TRUE(recorded(row.action, row.properties())->performAction());
        const std::string after = state();
        EXPECT_NE(after, before);
        const std::vector<std::string> groups = c.groups();
        ASSERT_EQ(groups.size(), 1u);
        EXPECT_EQ(groups[0].substr(0, groups[0].find(':')), row.step);
        bool refresh = false;
        ASSERT_TRUE(c.manager().undoIt(&refresh));
        EXPECT_EQ(state(), before);
        ASSERT_TRUE(c.manager().doIt(&refresh));
        EXPECT_EQ(state(), after);
    }
}

struct RefusedRow
{
    const char* name;
    const char* action;
    std::function<qoDictionary*()> properties;
};

TEST(CanvasActions, RefusedRecordingsAnswerFalseAndChangeNothing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const RefusedRow rows[] = {
        {"colour without a type", "ImageColor", [] { return dictionary({{L"parm1", 0.5}}); }},
        {"brightness without its contrast", "ImageColor", [] { return dictionary({{L"type", 0}, {L"parm1", 0.5}}); }},
        {"colour balance without its switch", "ImageColor",
         [] { return dictionary({{L"type", 2}, {L"parm1", 0.1}, {L"parm2", 0.1}, {L"parm3", 0.1}}); }},
        {"negative colour type", "ImageColor", [] { return dictionary({{L"type", -3}}); }},
        {"NaN brightness", "ImageColor", [&] { return dictionary({{L"type", 0}, {L"parm1", nan}, {L"parm2", 0}}); }},
        {"opacity missing", "LayerTransparency", [] { return dictionary({}); }},
        {"opacity below 0", "LayerTransparency", [] { return transparency(-1); }},
        {"opacity above 1", "LayerTransparency", [] { return transparency(1.0001); }},
        {"opacity NaN", "LayerTransparency", [&] { return transparency(nan); }},
        {"no layer to make current", "ChangeLayer", [] { return dictionary({}); }},
        {"a layer the stack lacks", "ChangeLayer", [] { return dictionary({{L"layerIndex", 2147483647.0}}); }},
        {"rename without a picture", "RenameLayer", [] { return rename(L"Sky", 1, false); }},
        {"rename a layer the stack lacks", "RenameLayer", [] { return rename(L"Sky", 99, true); }},
        {"canvas size without an anchor", "CanvasSize",
         [] { return dictionary({{L"width", 60}, {L"height", 50}, {L"anchorX", 0}}); }},
        {"canvas 15 wide", "CanvasSize",
         [] { return dictionary({{L"width", 15}, {L"height", 50}, {L"anchorX", 0}, {L"anchorY", 0}}); }},
        {"canvas 30001 high", "CanvasSize",
         [] { return dictionary({{L"width", 60}, {L"height", 30001}, {L"anchorX", 0}, {L"anchorY", 0}}); }},
        {"canvas beyond the pixel limit", "CanvasSize",
         [] { return dictionary({{L"width", 9000}, {L"height", 9000}, {L"anchorX", 0}, {L"anchorY", 0}}); }},
        {"canvas of the same size", "CanvasSize",
         [] { return dictionary({{L"width", 100}, {L"height", 80}, {L"anchorX", 0}, {L"anchorY", 0}}); }},
        {"shrinking by growing", "GrowCanvas", [] { return dictionary({{L"dy", -5}}); }},
        {"image 15 wide", "ImageSize", [] { return imageSize(15, 1000, 72, L"pixels/inch"); }},
        {"image beyond the pixel limit", "ImageSize", [] { return imageSize(9000, 9000, 72, L"pixels/inch"); }},
        {"image in no unit", "ImageSize", [] { return imageSize(200, 100, 72, L"furlongs"); }},
        {"image of NaN resolution", "ImageSize", [&] { return imageSize(200, 100, nan, L"pixels/inch"); }},
        {"image without a height", "ImageSize", [] {
             qoDictionary* d = imageSize(200, 100, 72, L"pixels/inch");
             d->setValueForKey(L"height", nullptr);
             return d;
         }},
    };
    for (const RefusedRow& row : rows) {
        SCOPED_TRACE(row.name);
        PaintedCanvas painted;
        const StackFingerprint before = withCanvas(painted.canvas.stack(), painted.canvas.fingerprint());
        EXPECT_FALSE(recorded(row.action, row.properties())->performAction());
        EXPECT_EQ(withCanvas(painted.canvas.stack(), painted.canvas.fingerprint()), before);
        EXPECT_TRUE(painted.canvas.groups().empty());
    }
    PaintedCanvas painted;
    const StackFingerprint before = painted.canvas.fingerprint();
    EXPECT_TRUE(recorded("ChangeLayer", {{L"layerIndex", 2}, {L"makeCurrent", 0}})->performAction())
        << "not making the layer current is no failure";
    EXPECT_EQ(painted.canvas.fingerprint(), before);
}

TEST(CanvasActions, OpacityAtBothEndsIsPerformed)
{
    for (double opacity : {0.0, 1.0}) {
        PaintedCanvas painted;
        PaintCore.SetLayerOpacity(0.5f, 1, painted.canvas.stack());
        EXPECT_TRUE(recorded("LayerTransparency", transparency(opacity))->performAction());
        EXPECT_EQ(PaintCore.GetLayerOpacity(1, painted.canvas.stack()), float(opacity));
    }
}

TEST(CanvasActions, OnlyTheCanvasFlipWritesItsDiagnosticLine)
{
    PaintedCanvas painted;
    testing::internal::CaptureStdout();
    ASSERT_TRUE(recorded("FlipCanvas", {{L"flipVertical", 0}, {L"flipLayerOnly", 1}})->performAction());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    testing::internal::CaptureStdout();
    ASSERT_TRUE(recorded("FlipCanvas", {{L"flipVertical", 1}})->performAction());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "FlipCommand::performCommand -- canvas\n");
}

TEST(CanvasActions, WithoutAnUndoManagerNothingIsChanged)
{
    PaintedCanvas painted;
    const StackFingerprint before = withCanvas(painted.canvas.stack(), painted.canvas.fingerprint());
    qoUndo::installManager(nullptr);
    EXPECT_FALSE(recorded("FlipCanvas", {{L"flipVertical", 1}})->performAction());
    EXPECT_FALSE(recorded("ImageColor", {{L"type", 4}})->performAction());
    EXPECT_FALSE(recorded("RotateCanvas", {{L"rotateRight", 1}})->performAction());
    EXPECT_FALSE(
        recorded("CanvasSize", {{L"width", 60}, {L"height", 50}, {L"anchorX", 0}, {L"anchorY", 0}})->performAction());
    EXPECT_FALSE(recorded("GrowCanvas", {{L"dy", 30}})->performAction());
    EXPECT_FALSE(recorded("ImageSize", imageSize(200, 160, 72, L"pixels/inch"))->performAction());
    EXPECT_EQ(withCanvas(painted.canvas.stack(), painted.canvas.fingerprint()), before);
}

// Adjusting with parameters made by hand, to compare the command's with.
StackFingerprint adjustedBy(const ColorAdjustParm& parm)
{
    PaintedCanvas painted;
    ColorAdjustParm copy = parm;
    qo::Reference<ImageAnalysisData> analysis;
    PaintCore.ColorAdjust(PaintCore.GetLayerHandle(1, -2, true), -2, &copy, analysis);
    return comparable(painted.canvas.fingerprint());
}

StackFingerprint adjustedByAction(qoDictionary* properties)
{
    PaintedCanvas painted;
    EXPECT_TRUE(recorded("ImageColor", properties)->performAction());
    return comparable(painted.canvas.fingerprint());
}

TEST(CanvasActions, ColourBalanceAndHueSendTheEngineTheirParameters)
{
    ColorAdjustParm balance;
    balance.AccumulateColorBalanceParm(ColorAdjustParm::kAllRanges, ColorAdjustParm::kCyan, 0.3f);
    balance.AccumulateColorBalanceParm(ColorAdjustParm::kAllRanges, ColorAdjustParm::kGreen, 0.2f);
    balance.AccumulateColorBalanceParm(ColorAdjustParm::kAllRanges, ColorAdjustParm::kYellow, 0.0f);
    balance.SetAdjustType(ColorAdjustParm::kColorBalance);
    EXPECT_EQ(adjustedByAction(
                  dictionary({{L"type", 2}, {L"parm1", -0.3}, {L"parm2", 0.2}, {L"parm3", 0}, {L"parm4", 0}})),
              adjustedBy(balance))
        << "colour indexes 3, 2 and 1";

    ColorAdjustParm hue;
    const float h[2] = {0, -30}, s[2] = {0, 0.2f}, l[2] = {0, 0.01f};
    hue.SetAdjustHueType(ColorAdjustParm::kShift);
    hue.AccumulateAllColorParm(false, h, s, l);
    hue.SetAdjustType(ColorAdjustParm::kHSLAllColor);
    EXPECT_EQ(adjustedByAction(dictionary({{L"type", 1}, {L"parm1", 30}, {L"parm2", 0.2}, {L"parm3", 0}})),
              adjustedBy(hue))
        << "lightness 0 is sent as 0.01";

    EXPECT_EQ(adjustedByAction(dictionary({{L"type", 9}})), adjustedByAction(dictionary({{L"type", 4}})))
        << "later types invert";
}

} // namespace
