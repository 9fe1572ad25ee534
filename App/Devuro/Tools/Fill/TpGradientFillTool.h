#pragma once

#include <memory>

#include "ColorSequence.h"
#include "IGradientFillCommandHandler.h"
#include "IGradientFillManipulatorHandler.h"
#include "TpFillTool.h"
#include "TpGradientFillCommand.h"
#include "TpPenEvent.h"
#include "qoRTBSignalBase.h"
#include "qoReference.h"

class TpGradientFillAction;
class TpGradientFillManipulator;
class qoTimer;

namespace qoUndo {
class Group;
}

// The base of the linear and radial fills: a press makes the fill region
// (the selection, else the flood from the press) with the layer in a
// working proxy, a drag of more than 20 pixels or a click draws the
// gradient into the proxy, and the gradient stays open on the canvas, its
// ends, stops and bar edited through the on-canvas editor and the whole
// moved by a drag inside the region, until it is applied (Ok, the manager's
// commit, a press outside the region, leaving the fill) as one engine undo
// step or cancelled with the layer as it was.  The brush gets back the
// colour it had when the fill came up, which a selected stop changes.  Each pen gesture goes through the fill's
// recorded action; the open gradient's edits are steps of the preview undo
// group "GradientFill".  Main thread only.
class TpGradientFillTool : public TpFillTool, public IGradientFillCommandHandler, public IGradientFillManipulatorHandler
{
public:
    explicit TpGradientFillTool(TpDevuroToolManager* manager);
    ~TpGradientFillTool() override;

    bool init() override;
    bool exit() override;
    void DoCursor(float x, float y) override;
    void commit() override;
    // Leaves the fill, applying the open gradient or not.
    void BakeDown(bool accept) override;
    // Deferred, after the event being handled (a button of the bar).
    void cancel(bool deferred) override;
    bool isManipActived() override;
    // With no gradient open the default stop takes the colour; colours this
    // tool sends itself are ignored.
    void changeColor(const PaintColor& colour, void* sender) override;

    void onHandleDeferPenDown(const TpPenEvent& event) override;
    void onHandleDeferPenDrag(const TpPenEvent& event) override;
    void onHandleDeferPenUp(const TpPenEvent& event) override;
    void penMoveInAir(float x, float y) override;

    // The recorded gesture (screen backing pixels); a replayed one brings
    // its own stops and settings, the tool's own stops come back at its end.
    void OnStartAction(TpGradientFillAction& action);
    void OnFinishAction();
    void OnDownAction(float x, float y);
    void OnDragAction(float x, float y);
    void OnUpAction(float x, float y);
    // The "Reverse" option: an open gradient's stops run the other way.
    void onReverseColorSequence();
    // The user's edit of the stops in the colour palette, one undo step of
    // an open gradient.
    void onGradientColorChanged(const ColorSequence& stops);

    // The stop colour changes go to: the one before the last of more than
    // two, else the end.
    int defaultActiveIndex() const;
    bool hasUndoGroup() const { return m_undoGroup != nullptr; }
    TpGradientFillManipulator& manipulator() { return *m_manipulator; }

    void onPushUndoCommand(TpGradientFillCommand::commandID id, qo::Reference<TpGradientFillCommandState> before,
                           qo::Reference<TpGradientFillCommandState> after) override;
    bool onChangeFillContext(bool notifyPalette) override;
    void onSelectedColorMainpChanged(const PaintColor& colour, void* sender) override;

    void commandSwitchFillManipulators(TpGradientFillCommandState* state) override;
    void commandChangePositionOfManipulator(TpGradientFillCommandState* state) override;
    void commandChangePositionOfColorBar(TpGradientFillCommandState* state) override;
    void commandChangeColorOfColorPoint(TpGradientFillCommandState* state) override;
    void commandAddColorPoint(TpGradientFillCommandState* state) override;
    void commandDelColorPoint(TpGradientFillCommandState* state) override;
    void commandReverseColorSequence() override;
    void commandGradientColorChanged(TpGradientFillCommandState* state) override;

protected:
    virtual FillContext::FillType fillType() const = 0;
    virtual TpGradientFillAction* newAction() = 0;
    virtual void newCommand(qoUndo::Group* group, TpGradientFillCommand::commandID id,
                            qo::Reference<TpGradientFillCommandState> before,
                            qo::Reference<TpGradientFillCommandState> after) = 0;

private:
    // kPressedTwice: the press was the second of a double click on a stop;
    // only its release may bring up the palette.
    enum DragState { kNothing = 0, kClicked = 1, kDrawing = 2, kMoving = 3, kEditing = 4, kPressedTwice = 5 };
    enum PaletteStyle { kBrushStyle = 0, kGradientStyle = 2 };

    void initFillAction();
    void pushUndoCommand(TpGradientFillCommand::commandID id, qo::Reference<TpGradientFillCommandState> before,
                         qo::Reference<TpGradientFillCommandState> after);
    void dropUndoGroup();
    // The palette shows the stops with the default one active.
    void notifyPalette();
    qo::Reference<TpGradientFillCommandState> currentState() const;
    // The region at the seed with the layer in a working proxy; nothing is
    // drawn.
    void beginRegion(int seedX, int seedY, int tolerance, bool useAllLayers);
    // The gradient drawn again from the context; false without a region.
    bool redraw();
    void openEdit();
    // Ends the region: applied as one undo step or given up.
    void endFill(bool accept);
    // Leaves the fill with the accept flag set so for the while.
    void leave(bool accept);
    // The stops the palette gave, the editor built anew on them.
    void gradientColorChanged(const ColorSequence& stops);
    // The current colour becomes the stop's, opaque.
    void sendColor(const PaintColor& colour, void* sender);
    static void timerFired(qoTimer* timer, void* tool);
    // The handles follow the current view while the fill is up.
    void followView();
    void onViewChanged();
    void onBeginViewChange();
    void onEndViewChange();
    void onResolutionChanged();

    TpGradientFillAction* m_action = nullptr;
    qoUndo::Group* m_undoGroup = nullptr;
    int m_dragState = kNothing;
    std::unique_ptr<TpGradientFillManipulator> m_manipulator;
    PaintColor m_savedBrushColor{0, 0, 0, 1};
    float m_penDownX = 0, m_penDownY = 0;
    // The pen moved past the drag threshold since it was last pressed: a
    // press after such a gesture is no second click.
    bool m_movedSincePress = false;
    float m_hoverX = -1e9f, m_hoverY = -1e9f;
    double m_penDownTime = -1;
    TpPenEvent::InputDeviceType m_penDownDevice = TpPenEvent::kInputNone;
    // The tool's own stops while a replayed gesture uses its recorded ones.
    ColorSequence m_savedColorSequence;
    bool m_replayingStops = false;
    std::unique_ptr<qoTimer> m_terminateTimer;
    // Its end ends the connections to the view's signals.
    std::unique_ptr<qoRTB::SignalClient> m_viewClient;
};

// The linear fill (type 1).
class TpLinearFillTool : public TpGradientFillTool
{
public:
    using TpGradientFillTool::TpGradientFillTool;
    int getCursorType() const override { return 36; }

protected:
    FillContext::FillType fillType() const override { return FillContext::kLinear; }
    TpGradientFillAction* newAction() override;
    void newCommand(qoUndo::Group* group, TpGradientFillCommand::commandID id,
                    qo::Reference<TpGradientFillCommandState> before,
                    qo::Reference<TpGradientFillCommandState> after) override;
};

// The radial fill (type 2): its start is the centre, its end on the circle
// of the last stop.
class TpRadialFillTool : public TpGradientFillTool
{
public:
    using TpGradientFillTool::TpGradientFillTool;
    int getCursorType() const override { return 37; }

protected:
    FillContext::FillType fillType() const override { return FillContext::kRadial; }
    TpGradientFillAction* newAction() override;
    void newCommand(qoUndo::Group* group, TpGradientFillCommand::commandID id,
                    qo::Reference<TpGradientFillCommandState> before,
                    qo::Reference<TpGradientFillCommandState> after) override;
};
