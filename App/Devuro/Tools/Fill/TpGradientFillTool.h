#pragma once

#include <memory>

#include "ColorSequence.h"
#include "IGradientFillCommandHandler.h"
#include "TpFillTool.h"
#include "TpGradientFillCommand.h"
#include "TpPenEvent.h"
#include "qoReference.h"

class TpGradientFillAction;
class qoTimer;

namespace qoUndo {
class Group;
}

// The base of the linear and radial fills: a press makes the fill region
// (the selection, else the flood from the press) with the layer in a
// working proxy, a drag of more than 20 pixels or a click draws the
// gradient into the proxy, and the gradient stays open on the canvas, to be
// moved as a whole, until it is applied (Ok, the manager's commit, a press
// outside the region, leaving the fill) as one engine undo step or cancelled
// with the layer as it was.  Each pen gesture goes through the fill's
// recorded action; the open gradient's edits are steps of the preview undo
// group "GradientFill".  Main thread only.
class TpGradientFillTool : public TpFillTool, public IGradientFillCommandHandler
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
    bool isManipActived() override { return m_editing; }
    // With no gradient open the default stop takes the colour; colours this
    // tool sends itself are ignored.
    void changeColor(const PaintColor& colour, void* sender) override;

    void onHandleDeferPenDown(const TpPenEvent& event) override;
    void onHandleDeferPenDrag(const TpPenEvent& event) override;
    void onHandleDeferPenUp(const TpPenEvent& event) override;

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
    enum DragState { kNothing = 0, kClicked = 1, kDrawing = 2, kMoving = 3 };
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
    // Shows a state's points and stops on the open gradient.
    void showState(const TpGradientFillCommandState& state, bool stops);
    static void timerFired(qoTimer* timer, void* tool);

    TpGradientFillAction* m_action = nullptr;
    qoUndo::Group* m_undoGroup = nullptr;
    int m_dragState = kNothing;
    bool m_editing = false;
    float m_penDownX = 0, m_penDownY = 0;
    double m_penDownTime = -1;
    TpPenEvent::InputDeviceType m_penDownDevice = TpPenEvent::kInputNone;
    // Layer points of a move's press and the gradient's ends then.
    float m_moveX = 0, m_moveY = 0;
    qo::Reference<TpGradientFillCommandState> m_beforeMove;
    // The tool's own stops while a replayed gesture uses its recorded ones.
    ColorSequence m_savedColorSequence;
    bool m_replayingStops = false;
    std::unique_ptr<qoTimer> m_terminateTimer;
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
