// A painting of brush strokes, colour choices, layer, colour and canvas changes (flips, turns, a
// new canvas size, scaling, a selection cropped to, growing, a copy pasted
// and moved, a cut, a clear, a text layer added, edited and rasterized),
// fills (a solid one and a gradient of three stops) and a warp is recorded,
// saved as a package and replayed in fresh processes of this test program:
// once on one core, where the engine's pools size themselves to one worker
// and smart images stay single-threaded, and once on every core, each at
// normal speed and at speed 10.  Every replay must give the live run's
// canvas bit for bit after each action; a mismatch names the first action
// after which the layers differ.  Undo and redo then walk the replayed painting back and
// forth, one action a step.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "BrushPreset.h"
#include "ColorSequence.h"
#include "ComparableCanvas.h"
#include "FillContext.h"
#include "TpActionTypes.h"
#include "ilSmartImageFlags.h"
#include "ilVQMemoryImg.h"
#include "LayerStackTransform.h"
#include "LayerTextObj.h"
#include "LayerTypes.h"
#include "ManualActionClock.h"
#include "PaintColor.h"
#include "PaintManager.h"
#include "qoActionFactory.h"
#include "qoActionIO.h"
#include "qoArray.h"
#include "qoDictionary.h"
#include "qoNumberValue.h"
#include "qoPlaybackManager.h"
#include "qoPlaybackStats.h"
#include "qoStringValue.h"
#include "qoSysInfo.h"
#include "qoUndoManager.h"
#include "qoValue.h"
#include "RunProgram.h"
#include "ScopedEnvironment.h"
#include "StandInLayerTools.h"
#include "StandInMessagePump.h"
#include "TpBrush.h"
#include "TpBrushAction.h"
#include "TpCanvasActions.h"
#include "TpCanvasSizeActions.h"
#include "TpCropCommand.h"
#include "TpDevuroToolManager.h"
#include "TpDialogsLink.h"
#include "TpEditTextLayerAction.h"
#include "TpFillActions.h"
#include "TpFillToolLink.h"
#include "TpLayerActions.h"
#include "TpLayerPaneActions.h"
#include "TpPaintCoreCommand.h"
#include "TpPenEvent.h"
#include "TpSelectActions.h"
#include "TpSelectionEditActions.h"
#include "TpSelectToolLink.h"
#include "TpToolsViewActionNeighbours.h"
#include "TpTransformLayerAction.h"
#include "TpViewActionNeighbours.h"
#include "TpWarpAction.h"
#include "TpWarpCommand.h"
#include "TpWarpCommandState.h"
#include "TpWarpToolLink.h"
#include "UndoCanvas.h"
#include "WarpCommandCreator.h"
#include "WarpEngine.h"

// The program's action types, registered as the program does at start.
const bool sActionTypes = (TpActionTypes::registerAll(), true);

namespace {

const int kWidth = 2048, kHeight = 1536;

struct Seen
{
    std::string after; // the action just performed
    StackFingerprint canvas;
};

std::vector<Seen> sSeen;

// Notes the canvas, and which action it follows, when performed.
class ProbeAction : public qoAction
{
public:
    explicit ProbeAction(std::string after = {}) : m_after(std::move(after)) {}
    static qoAction* createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>&)
    {
        ProbeAction* probe = new ProbeAction();
        if (properties)
            probe->m_after = properties->stringValueForKey(L"after").asUTF8();
        return probe;
    }
    qoDictionary* properties() override
    {
        qoDictionary* values = new qoDictionary();
        values->setValueForKey(L"after", new qoStringValue(qoString::IString(m_after.c_str(), qoString::UTF8)));
        return values;
    }
    bool performAction() override
    {
        sSeen.push_back({m_after, withCanvas(-2, comparable(fingerprintOf(*PaintCore.GetLayerStack(-2))))});
        return true;
    }
    qoString::CString stringName() const override { return "FingerprintProbe"; }

private:
    std::string m_after;
};

const bool sRegistered =
    (qoActionFactory::instance()->registerAction("FingerprintProbe", &ProbeAction::createInstance), true);

// What the stand-in tools copy and paste.
qo::Reference<ilVQMemoryImg> sClipboard;

// Stands in for the mask-based selection tool in one fixed way: a gesture
// selects the rectangle from its down to its up point through the selection
// mask, and a crop cuts the canvas to that rectangle.  Copying takes the
// current layer's pixels, cutting takes and clears them, clearing clears
// them.
class RectangleSelectionTool : public TpSelectToolLink
{
public:
    RectangleSelectionTool() { install(kSelectNew, this); }
    ~RectangleSelectionTool() override
    {
        install(kSelectNew, nullptr);
        sClipboard = nullptr;
    }
    void onCopy() override { sClipboard = new ilVQMemoryImg(PaintCore.GetCurrentLayerImage(-2)); }
    void onCut() override
    {
        onCopy();
        PaintCore.ClearCurrentLayer(-2);
    }
    void onClear() override { PaintCore.ClearCurrentLayer(-2); }
    bool hasSelectTool() override { return true; }
    void onDown(float x, float y) override
    {
        m_left = x;
        m_top = y;
    }
    void onUp(float x, float y) override
    {
        m_right = x;
        m_bottom = y;
        float corners[] = {m_left, m_top, m_right, m_top, m_right, m_bottom, m_left, m_bottom};
        // Cutting the rectangle out of a full mask selects just it, as one
        // step.
        TpPaintCoreCommand::setUndoGroupNoUpdate(qoUndo::getInstalledManager()->newGroup("Select", false, false));
        PaintCore.FillSelectionMask(-2);
        PaintCore.LassoSelection(corners, 4, -2);
        TpPaintCoreCommand::setUndoGroupNoUpdate(nullptr);
    }
    void performCrop() override
    {
        const ilTile canvas = TpCropCommand::canvasTile();
        const ilTile selected(canvas.x + int(m_left), canvas.y + int(m_top), 0, int(m_right - m_left),
                              int(m_bottom - m_top), 1);
        TpCropCommand::performCommand(canvas, selected, false, nullptr);
    }

private:
    float m_left = 0, m_top = 0, m_right = 0, m_bottom = 0;
};

// Stands in for the layer transform tool in one fixed way: a paste adds the
// clipboard's image as a layer of its own, and a gesture, when it finishes,
// moves the current layer by its drag through the engine's final
// transform.  The text dialog and rendering are the layer commands'
// stand-ins.
class MovingTransformTool : public StandInLayerTools
{
public:
    explicit MovingTransformTool(StandInCallLog& log) : StandInLayerTools(log) {}
    bool performPaste(ilVQMemoryImg* image) override
    {
        ilVQMemoryImg* pasted = image ? image : sClipboard.get();
        return pasted && PaintCore.AddLayer(pasted, nullptr, false, false, true, -2, false, 0, 0, -2, true, false,
                                            false, nullptr, true) != kNoLayerHandle;
    }
    void onDown(float x, float y) override
    {
        m_fromX = x;
        m_fromY = y;
    }
    void onUp(float x, float y) override
    {
        m_toX = x;
        m_toY = y;
    }
    void onFinish() override
    {
        LayerStackTransform move;
        move.m_offsetX = m_fromX - m_toX;
        move.m_offsetY = m_fromY - m_toY;
        move.RegenMatrix();
        int layer = PaintCore.GetCurrentLayer(-2);
        PaintCore.XFormImageLayers(move, 1, &layer, 1, 1, -2, false);
    }

private:
    float m_fromX = 0, m_fromY = 0, m_toX = 0, m_toY = 0;
};

qo::Reference<LayerTextObj> textObject(const char* text)
{
    TxtStyle style;
    style.size = 48;
    return new LayerTextObj(&text, &style, 1, 1, 1, 0, LayerTextObj::Point(0, 0));
}


// Stands in for the fill tool in one fixed way: a solid fill is the link's
// own, made through the engine; a gradient gesture fills the region around
// its down point with the action's stops from its down to its up point.
// The gradient is not dithered: the dither's noise carries over from fill
// to fill in a process, and the replays here repeat the painting twice.
class GradientFillTool : public TpFillToolLink
{
public:
    GradientFillTool() { install(this); }
    ~GradientFillTool() override { install(nullptr); }
    bool hasFillTool() override { return true; }
    void setCurrentFillToolType(int type) override { m_type = type; }
    int currentFillToolType() override { return m_type; }
    void onStartAction(TpGradientFillAction& action) override { m_colours = action.colours(); }
    void onDownAction(float x, float y) override
    {
        m_startX = x;
        m_startY = y;
    }
    void onUpAction(float x, float y) override
    {
        m_endX = x;
        m_endY = y;
    }
    void onFinishAction() override
    {
        FillContext context;
        context.m_fillType = m_type == 2 ? FillContext::kRadial : FillContext::kLinear;
        context.m_colors = m_colours;
        context.m_dither = false;
        PaintCore.GenerateSmoothFloodFillMask(int(m_startX), int(m_startY), 10, &context, false, nullptr, -1,
                                              kCurrentLayerHandle, -2);
        context.m_startX = m_startX;
        context.m_startY = m_startY;
        context.m_endX = m_endX;
        context.m_endY = m_endY;
        PaintCore.SmoothFloodFillDone(&context, kCurrentLayerHandle, -2);
    }

private:
    int m_type = 0;
    ColorSequence m_colours;
    float m_startX = 0, m_startY = 0, m_endX = 0, m_endY = 0;
};

// Stands in for the warp tool in one fixed way, over the real warp engine:
// a gesture warps the current layer, each drag and the up moving the
// boundary's right top corner by the pen's way from its down point as one
// step of the warp's preview, and the finish applies the warp.  Undo and
// redo of a step show the state the command holds.
class CornerWarpTool : public TpWarpToolLink, public WarpCommandCreator
{
public:
    CornerWarpTool() { install(this); }
    ~CornerWarpTool() override { install(nullptr); }
    bool hasWarpTool() override { return true; }
    void onStart(TpWarpAction&) override
    {
        m_warp = std::make_unique<WarpEngine>();
        m_warp->setWarpCommandCreator(this);
        qo::vector<int> layers;
        layers.append(PaintCore.GetCurrentLayer(-2));
        if (!m_warp->getInitWarpImageBounds(nullptr, nullptr, layers, 1.0f, m_bounds)) {
            m_warp.reset();
            return;
        }
        m_warp->setSampleTile(m_bounds);
        corner(0, 0);
        m_warp->setResampleFilter(kResampleNearest, 4, 4);
        m_warp->setInInteraction(true);
        m_warp->beginWarp();
    }
    void onDown(float x, float y) override
    {
        m_fromX = x;
        m_fromY = y;
    }
    void onDrag(float x, float y) override { step(x, y); }
    void onUp(float x, float y) override { step(x, y); }
    void onFinish() override
    {
        if (!m_warp)
            return;
        m_warp->commitTxn();
        m_warp->setOldCommandState(nullptr);
        m_warp->setNewCommandState(nullptr);
        m_warp.reset();
    }
    void onRedo(const TpWarpCommand& command) override { show(command.getNewState()); }
    void onUndo(const TpWarpCommand& command) override { show(command.getOldState()); }

    WarpCommand* createCommand(qoUndo::Group* group, const char* name, qo::Reference<WarpCommandState> before,
                               qo::Reference<WarpCommandState> after) override
    {
        return new TpWarpCommand(group, name, before, after);
    }
    WarpCommandState* createCommandState() override { return new TpWarpCommandState(); }

private:
    void corner(float dx, float dy)
    {
        const float x0 = float(m_bounds.x), y0 = float(m_bounds.y);
        const float x1 = float(m_bounds.x + m_bounds.nx), y1 = float(m_bounds.y + m_bounds.ny);
        m_warp->setBoundaryPoints(qoLinear::PointFlt(x0, y1, 0.0f), qoLinear::PointFlt(x0, y0, 0.0f),
                                  qoLinear::PointFlt(x1, y0, 0.0f), qoLinear::PointFlt(x1 + dx, y1 + dy, 0.0f));
    }
    void step(float x, float y)
    {
        if (!m_warp)
            return;
        qo::Reference<WarpCommandState> before = m_warp->getNewCommandState();
        if (!before) {
            before = m_warp->newCommandState();
            before->cache(m_warp.get());
        }
        m_warp->setOldCommandState(before.get());
        corner(x - m_fromX, y - m_fromY);
        ilTile drawn;
        m_warp->doWarp(drawn);
        m_warp->endWarp();
        qo::Reference<WarpCommandState> after = m_warp->newCommandState();
        after->cache(m_warp.get());
        m_warp->setNewCommandState(after.get());
        m_warp->tryTxn();
    }
    void show(WarpCommandState* state)
    {
        if (!m_warp || !state || !state->restore(m_warp.get()))
            return;
        m_warp->beginWarp();
        ilTile drawn;
        m_warp->doWarp(drawn);
        m_warp->endWarp();
    }

    std::unique_ptr<WarpEngine> m_warp;
    ilTile m_bounds;
    float m_fromX = 0, m_fromY = 0;
};

// The canvas both runs start from: a second layer above the background's,
// on a canvas image of its own as the program's canvases have.
void prepare(UndoCanvas& canvas)
{
    TpCropCommand::resizeCanvasImage(kWidth, kHeight);
    PaintCore.AddLayer(nullptr, nullptr, false, false, false, canvas.stack(), false, 0, 0, -2, true, false, false,
                       nullptr, true);
    PaintCore.SetCurrentLayer(1, canvas.stack(), false, false, true);
    canvas.manager().clearAllGroups();
    // Every step of the painting is kept, more than the program's 30.
    canvas.manager().setUndoGroupLimit(0);
}

void record(ManualActionClock& clock, qoAction* action)
{
    const std::string name = action->stringName().asChar();
    clock.advance(0.25);
    qoPlaybackManager::instance()->addAction(action, true);
    clock.advance(0.25);
    qoPlaybackManager::instance()->addAction(new ProbeAction(name), true);
}

// The brush tool in use, as after start-up, with a round preset whose
// stamps depend on pressure only (no time effects), and the colour actions
// reaching it.
class BrushInUse
{
public:
    BrushInUse()
    {
        TpDevuroToolManager::resetForTests();
        TpBrush::resetForTests();
        TpDevuroToolManager* manager = TpDevuroToolManager::instance();
        manager->addTool(std::make_unique<TpBrush>(manager));
        qo::Reference<BrushPreset> preset(new BrushPreset(nullptr));
        preset->setRadius({4, 18});
        preset->setFlow({0.4f, 1});
        preset->setStrokeOpacity({1, 1});
        TpBrush::SetEffectiveBrushPreset(preset.get(), false);
        TpBrush::m_color = PaintColor(0.1f, 0.1f, 0.1f, 1);
        TpViewActionNeighbours::install(&m_colours);
        m_brush = dynamic_cast<TpBrush*>(manager->getTool(0));
        m_brush->init();
    }
    ~BrushInUse()
    {
        m_brush->exit();
        TpViewActionNeighbours::install(nullptr);
        TpDevuroToolManager::resetForTests();
        TpBrush::resetForTests();
    }
    TpBrush& brush() const { return *m_brush; }

private:
    TpToolsViewActionNeighbours m_colours;
    TpBrush* m_brush = nullptr;
};

// A stroke of the brush through the points, 16 ms a sample, its pressure
// rising along it.
void stroke(ManualActionClock& clock, const std::vector<std::pair<float, float>>& points)
{
    clock.advance(0.25);
    TpBrush* brush = dynamic_cast<TpBrush*>(TpDevuroToolManager::instance()->getTool(0));
    ASSERT_TRUE(brush && brush->action());
    const int samples = 24;
    for (size_t leg = 0; leg + 1 < points.size(); ++leg)
        for (int i = 0; i <= samples; ++i) {
            const float t = float(i) / samples;
            const float x = points[leg].first + t * (points[leg + 1].first - points[leg].first);
            const float y = points[leg].second + t * (points[leg + 1].second - points[leg].second);
            const float pressure = 0.3f + 0.6f * (float(leg) + t) / float(points.size() - 1);
            if (leg == 0 && i == 0)
                brush->action()->down(x, y, pressure, 0, 90, 0, 0);
            else if (leg + 2 == points.size() && i == samples)
                brush->action()->up(x, y, pressure, 0, 90, 0);
            else if (i > 0) {
                clock.advance(0.016);
                brush->action()->drag(x, y, pressure, 0, 90, 0);
            }
        }
    clock.advance(0.25);
    qoPlaybackManager::instance()->addAction(new ProbeAction("Brush"), true);
}

// The colour of the next strokes, chosen as the colour editor does.
void chooseColour(ManualActionClock& clock, float r, float g, float b)
{
    qoValueOwner<qoDictionary> properties(new qoDictionary);
    auto* colour = new qoArray;
    for (float c : {r, g, b})
        colour->addValue(new qoNumberValue(c));
    properties->setValueForKey(L"color", colour);
    record(clock, qoActionFactory::instance()->createAction("ChangeColor", properties.get(), {}));
    EXPECT_TRUE(TpBrush::m_color.r == r && TpBrush::m_color.g == g && TpBrush::m_color.b == b)
        << "the brush paints in the chosen colour";
}

// A rectangle selected with the mask-based selection, then cropped to.
void selectAndCrop(ManualActionClock& clock, float left, float top, float right, float bottom)
{
    const auto pen = [](float x, float y) { return TpPenEvent(x, y, 1, 0, 90, 0, 0, TpPenEvent::kInputMouse, 1); };
    clock.advance(0.25);
    TpSelectActionNew* action = new TpSelectActionNew(true);
    action->setShapeType(0);
    action->begin(0, 0);
    action->down(pen(left, top));
    action->drag(pen((left + right) / 2, (top + bottom) / 2));
    action->up(pen(right, bottom));
    action->finish(0, 0);
    action->crop();
    qoPlaybackManager::instance()->addAction(action, false);
    clock.advance(0.25);
    qoPlaybackManager::instance()->addAction(new ProbeAction("SelectNew"), true);
}

// The clipboard's image pasted, then moved by a drag, each an action of
// the transform tool.
void pasteAndMove(ManualActionClock& clock, float fromX, float fromY, float toX, float toY)
{
    const auto pen = [](float x, float y) { return TpPenEvent(x, y, 1, 0, 90, 0, 0, TpPenEvent::kInputMouse, 1); };
    clock.advance(0.25);
    TpTransformLayerAction* paste = new TpTransformLayerAction(true);
    paste->paste();
    qoPlaybackManager::instance()->addAction(paste, false);
    clock.advance(0.25);
    qoPlaybackManager::instance()->addAction(new ProbeAction("TransformLayer paste"), true);
    clock.advance(0.25);
    TpTransformLayerAction* move = new TpTransformLayerAction(true);
    move->onInit();
    move->begin(0, 0);
    move->down(pen(fromX, fromY));
    move->drag(pen((fromX + toX) / 2, (fromY + toY) / 2));
    move->up(pen(toX, toY));
    move->finish(0, 0);
    qoPlaybackManager::instance()->addAction(move, false);
    clock.advance(0.25);
    qoPlaybackManager::instance()->addAction(new ProbeAction("TransformLayer move"), true);
}

// A linear gradient of red, green at 0.4 and blue, dragged across the
// canvas.
void gradient(ManualActionClock& clock, float x0, float y0, float x1, float y1)
{
    const auto pen = [](float x, float y) { return TpPenEvent(x, y, 1, 0, 90, 0, 0, TpPenEvent::kInputMouse, 1); };
    ColorSequence stops;
    stops.changeColor(0.0f, PaintColor(1, 0, 0, 1));
    stops.changeColor(1.0f, PaintColor(0, 0, 1, 1));
    stops.addColor(0.4f, PaintColor(0, 1, 0, 1));
    clock.advance(0.25);
    TpLinearFillAction* action = new TpLinearFillAction(stops, false, 1, true);
    action->begin(0, 0);
    action->down(pen(x0, y0));
    action->drag(pen((x0 + x1) / 2, (y0 + y1) / 2));
    action->up(pen(x1, y1));
    action->finish(0, 0);
    qoPlaybackManager::instance()->addAction(action, false);
    clock.advance(0.25);
    qoPlaybackManager::instance()->addAction(new ProbeAction("LinearFillAction"), true);
}

// A warp of the current layer: its right top corner dragged by (dx, dy).
void warp(ManualActionClock& clock, float dx, float dy)
{
    const auto pen = [](float x, float y) { return TpPenEvent(x, y, 1, 0, 90, 0, 0, TpPenEvent::kInputMouse, 1); };
    clock.advance(0.25);
    TpWarpAction* action = new TpWarpAction(true);
    action->begin(0, 0);
    action->down(pen(500, 500));
    action->drag(pen(500 + dx / 2, 500 + dy / 2));
    action->up(pen(500 + dx, 500 + dy));
    action->finish(0, 0);
    qoPlaybackManager::instance()->addAction(action, false);
    clock.advance(0.25);
    qoPlaybackManager::instance()->addAction(new ProbeAction("TpWarpAction"), true);
}

// The painting, action by action.
void paint(ManualActionClock& clock)
{
    chooseColour(clock, 0.8f, 0.2f, 0.1f);
    stroke(clock, {{100, 100}, {900, 400}, {1500, 1200}, {1900, 300}});
    record(clock, new TpChangeLayerAction(true, -2, 2, -2, 1));
    chooseColour(clock, 0.1f, 0.3f, 0.9f);
    stroke(clock, {{50, 1400}, {700, 200}, {2000, 900}});
    record(clock, new TpLayerTransparencyAction(0.6f, {1.0f}, {2}));
    record(clock, new TpChangeBackgroundAction(PaintColor(0.2f, 0.4f, 0.6f, 1), true, PaintColor(1, 1, 1, 1), true));
    record(clock, new TpFlipAction(true, false));
    record(clock, new TpSolidFillAction(1000, 200, 30, PaintColor(0.9f, 0.6f, 0.1f, 1), false));
    gradient(clock, 200, 1300, 1800, 700);
    warp(clock, 300, -200);
    record(clock, new TpImageColorAction(2, -0.3f, 0.2f, 0.1f, true));
    record(clock, new TpChangeLayerAction(true, -2, 1, -2, 2));
    record(clock, new TpFlipAction(false, true));
    record(clock, new TpImageColorAction(1, 40, 0.3f, 0, false));
    stroke(clock, {{300, 300}, {310, 1300}});
    record(clock, new TpImageColorAction(0, 0.2f, 0.1f, 0, false));
    record(clock, new TpImageColorAction(4, 0, 0, 0, false));
    record(clock, new TpLayersEditorOperationAction(590, {2}, -2, {}));
    stroke(clock, {{400, 200}, {1600, 1300}});
    record(clock, new TpLayersEditorOperationAction(738, {3}, -2, {}));
    record(clock, new TpLayersEditorOperationAction(615, {4}, -2, {}));
    record(clock, new TpLayersEditorOperationAction(597, {1}, -2, {}));
    record(clock, new TpLayersEditorOperationAction(737, {3, 4}, -2, {}));
    record(clock, new TpReorderLayersAction({2}, 5, 0));
    record(clock, new TpRenameLayerAction(true, false, L"Sky", new ilVQMemoryImg(ilSize(8, 8, 1, 4), ilUChar, ilInterleaved), 1));
    record(clock, new TpCopyAction(true));
    pasteAndMove(clock, 300, 200, 700, 450);
    record(clock, new TpCutAction());
    record(clock, new TpChangeLayerAction(true, -2, 2, -2, PaintCore.GetCurrentLayer(-2)));
    record(clock, new TpClearAction());
    const qoString::IString title = TpDialogsLink::theOne().GetRTFStringFromTextObject(textObject("Title").get());
    record(clock, new TpLayersEditorOperationAction(602, {2}, -2, title));
    record(clock, new TpEditTextLayerAction(textObject("Title").get(), textObject("A longer title").get()));
    record(clock, new TpLayersEditorOperationAction(621, {PaintCore.GetCurrentLayer(-2)}, -2, {}));
    record(clock, new TpRotateAction(true));
    record(clock, new TpCanvasSizeAction(1600, 2000, 1, -1));
    record(clock, new TpImageSizeAction(1200, 1500, 150, TpUnits::kPixelsPerInch));
    stroke(clock, {{100, 100}, {1100, 1400}});
    selectAndCrop(clock, 100, 150, 900, 1100);
    record(clock, new TpGrowCanvasAction(120));
    record(clock, new TpRotateAction(false));
}

const char* const kSeparator = "\n=== after ";

void writeSeen(const std::string& path)
{
    std::ofstream out(path, std::ios::binary);
    for (const Seen& seen : sSeen)
        out << kSeparator << seen.after << "\n" << seen.canvas.text;
}

std::vector<Seen> readSeen(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream whole;
    whole << in.rdbuf();
    const std::string text = whole.str();
    std::vector<Seen> out;
    const std::string separator = kSeparator;
    for (size_t at = text.find(separator); at != std::string::npos;) {
        const size_t nameStart = at + separator.size(), nameEnd = text.find('\n', nameStart);
        const size_t next = text.find(separator, nameEnd);
        out.push_back({text.substr(nameStart, nameEnd - nameStart),
                       {text.substr(nameEnd + 1, next == std::string::npos ? std::string::npos : next - nameEnd - 1)}});
        at = next;
    }
    return out;
}

std::string selfPath()
{
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? std::string(path, size_t(length)) : std::string();
}

// Replays the recording into a fresh canvas at the speed and compares what
// each probe sees with the live run.
StackFingerprint canvasNow()
{
    return withCanvas(-2, comparable(fingerprintOf(*PaintCore.GetLayerStack(-2))));
}

// Each replayed action is one undo step (the selection with its crop two,
// the copy and the colour choices none): undo walks the painting back action by action to where it
// started, and redo forward again.
void undoAndRedoEachAction(qoUndo::Manager& history, const StackFingerprint& start, const std::vector<Seen>& live)
{
    std::vector<StackFingerprint> states{start};
    for (const Seen& seen : live)
        states.push_back(seen.canvas);
    const auto steps = [&](size_t i) {
        return live[i].after == "SelectNew" ? 2 : live[i].after == "Copy" || live[i].after == "ChangeColor" ? 0 : 1;
    };
    for (size_t i = live.size(); i-- > 0;) {
        for (int k = 0; k < steps(i); ++k)
            ASSERT_TRUE(history.undoIt(nullptr));
        ASSERT_EQ(canvasNow(), states[i]) << "undoing action " << i << ", " << live[i].after;
    }
    EXPECT_FALSE(history.undoAvailable());
    for (size_t i = 0; i < live.size(); ++i) {
        for (int k = 0; k < steps(i); ++k)
            ASSERT_TRUE(history.doIt(nullptr));
        ASSERT_EQ(canvasNow(), states[i + 1]) << "redoing action " << i << ", " << live[i].after;
    }
}

void replayAndCompare(const std::string& recording, const std::vector<Seen>& live, float speed, bool walkUndo)
{
    SCOPED_TRACE("speed " + std::to_string(speed));
    sSeen.clear();
    ManualActionClock clock;
    StandInMessagePump pump;
    RectangleSelectionTool selection;
    GradientFillTool fill;
    CornerWarpTool warping;
    UndoCanvas fresh(kWidth, kHeight);
    MovingTransformTool transform(fresh.log);
    prepare(fresh);
    BrushInUse brush;
    const StackFingerprint start = canvasNow();
    qoPlaybackManager& playback = *qoPlaybackManager::instance();
    ASSERT_TRUE(qoActionIO::instance()->loadActionsFromFile(qoString::IString(recording.c_str(), qoString::UTF8)))
        << qoActionIO::instance()->lastError().asUTF8();
    playback.setPlaybackSpeed(speed);
    qoPlaybackStats stats;
    EXPECT_TRUE(playback.playback(stats));
    playback.setPlaybackSpeed(1);
    ASSERT_EQ(sSeen.size(), live.size());
    for (size_t i = 0; i < live.size(); ++i) {
        ASSERT_EQ(sSeen[i].after, live[i].after);
        ASSERT_EQ(sSeen[i].canvas, live[i].canvas) << "the layers differ first after action " << i << ", "
                                                   << live[i].after;
    }
    sSeen.clear();
    if (walkUndo)
        undoAndRedoEachAction(fresh.manager(), start, live);
}

TEST(BitExactReplay, ARecordedPaintingReplaysBitForBitOnOneWorkerAndOnMany)
{
    TestFolder folder;
    ScopedEnvironment caches("XDG_CACHE_HOME", folder.path());
    const std::string recording = folder.file("painting.zip"), expected = folder.file("live.txt");
    {
        ManualActionClock clock;
        StandInMessagePump pump;
        RectangleSelectionTool selection;
        GradientFillTool fill;
        CornerWarpTool warping;
        UndoCanvas canvas(kWidth, kHeight);
        MovingTransformTool transform(canvas.log);
        prepare(canvas);
        BrushInUse brush;
        // Every step of the painting is kept, to be counted.
        canvas.manager().setUndoGroupLimit(0);
        canvas.manager().setUndoMemoryLimit(0);
        qoPlaybackManager& playback = *qoPlaybackManager::instance();
        sSeen.clear();
        playback.startRecording();
        paint(clock);
        playback.stopRecording();
        // The selection and the crop to it are a step each; the copy and
        // the colour choices are none.
        ASSERT_EQ(canvas.manager().getNumGroups(false), 40) << "one undo step per action";
        // The tools' stand-ins do change the canvas.
        for (const char* name : {"Brush", "SelectNew", "TransformLayer paste", "TransformLayer move", "Cut", "Clear",
                                 "EditTextLayer", "SolidFillAction", "LinearFillAction", "TpWarpAction"}) {
            const auto changed = std::find_if(sSeen.begin() + 1, sSeen.end(),
                                              [&](const Seen& seen) { return seen.after == name; });
            ASSERT_NE(changed, sSeen.end()) << name;
            EXPECT_FALSE(changed->canvas == std::prev(changed)->canvas) << name << " changes the canvas";
        }
        ASSERT_TRUE(qoActionIO::instance()->saveActionsToFile(qoString::IString(recording.c_str(), qoString::UTF8)))
            << qoActionIO::instance()->lastError().asUTF8();
        writeSeen(expected);
        sSeen.clear();
    }
    const std::string self = selfPath();
    ASSERT_FALSE(self.empty());
    struct Run
    {
        const char* name;
        std::vector<std::string> command;
    };
    const Run runs[] = {
        {"one core", {"taskset", "-c", "0", self}},
        {"all cores", {self}},
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(run.name);
        ScopedEnvironment file("DEVURO_REPLAY_RECORDING", recording);
        ScopedEnvironment live("DEVURO_REPLAY_LIVE", expected);
        ScopedEnvironment one("DEVURO_REPLAY_ONE_WORKER", std::string(run.command.size() > 1 ? "1" : "0"));
        std::vector<std::string> command = run.command;
        command.push_back("--gtest_filter=BitExactReplay.ReplayInAFreshProcess");
        std::string out;
        EXPECT_EQ(runProgram(command, &out), 0) << out;
        EXPECT_NE(out.find("[  PASSED  ] 1 test"), std::string::npos) << out;
        EXPECT_EQ(out.find("SKIPPED"), std::string::npos) << out;
    }
}

// The replaying side, run by the test above in a process of its own.
TEST(BitExactReplay, ReplayInAFreshProcess)
{
    const char* recording = std::getenv("DEVURO_REPLAY_RECORDING");
    const char* live = std::getenv("DEVURO_REPLAY_LIVE");
    const char* oneWorker = std::getenv("DEVURO_REPLAY_ONE_WORKER");
    if (!recording || !live || !oneWorker)
        GTEST_SKIP() << "run by ARecordedPaintingReplaysBitForBitOnOneWorkerAndOnMany";
    if (std::string(oneWorker) == "1") {
        ASSERT_EQ(qoOS::sysInfo()->numCPUs(), 1u);
        startMultiThreading(false);
    } else {
        ASSERT_GE(qoOS::sysInfo()->numCPUs(), 4u);
    }
    const std::vector<Seen> expected = readSeen(live);
    ASSERT_EQ(expected.size(), 42u);
    // Undo puts back what was kept, which the workers do not touch: walked
    // once, on all cores.
    const bool walkUndo = std::string(oneWorker) != "1";
    replayAndCompare(recording, expected, 1, walkUndo);
    replayAndCompare(recording, expected, 10, false);
}

} // namespace
