#pragma once

#include <memory>

#include "TpTool.h"
#include "qoIString.h"
#include "qoRTBSignal.h"

class TpBrushResizeAction;

namespace qoUI {
class Timer;
}

// Tool 9: changes the current brush's size, its second primary parameter
// (opacity for ordinary brushes) or its slant by one pen gesture, run as the
// momentary tool from the press to the release.  The brush pad starts it and
// hands it the press; a held brush key chooses what the drag changes.  Each
// gesture is a "BrushResize" action whose executed events call back into
// OnDown, OnDrag and OnUp, so a replay repeats it.  The step commands
// (resizeBrush) need no gesture.  The parameters are the brush editor's
// (TpBrushEditorParams); without an editor nothing changes.  Positions are
// screen pixels.  Main thread only.
class TpBrushResizeTool : public TpTool
{
public:
    static constexpr unsigned kToolId = 9;
    // A drag chooses between size and opacity once it has gone this far
    // along either axis; it also sets the step unit.
    static constexpr float kAxisDistance = 15;
    // The heads-up text stays this long after the last step command.
    static constexpr double kHideSeconds = 1.0;

    explicit TpBrushResizeTool(TpDevuroToolManager* manager);
    ~TpBrushResizeTool() override;

    bool init() override;
    bool exit() override;
    // A pen up during the pause still ends the momentary tool.
    void pause() override;
    void resume() override;
    unsigned getToolName() override { return kToolId; }
    const char* getToolNameString() const override { return "BrushResizeTool"; }
    void onHandleDeferPenDown(const TpPenEvent& event) override;
    void onHandleDeferPenDrag(const TpPenEvent& event) override;
    void onHandleDeferPenUp(const TpPenEvent& event) override;
    // True while the brush is not the active tool.
    virtual bool doNotActivate();

    // Live pen input, from the tool manager's signals and from the pad.  A
    // second press during a gesture is ignored: the pad hands over its press
    // and the canvas view then emits the same one.
    void OnPenDown(const TpPenEvent& event);
    void OnPenDrag(const TpPenEvent& event);
    void OnPenUp(const TpPenEvent& event);
    // Moving the pen in the air resizes as a drag does.
    void OnPenMoveInAir(const TpPenEvent& event);
    void OnPenMoveOverZavedu(const TpPenEvent& event);

    // What executing the action's events does.
    void OnStart(float x, float y);
    void OnDown(float x, float y);
    void OnDrag(float x, float y);
    void OnUp(float x, float y);

    // The step commands: one size step up (increase) or down.
    void resizeBrush(bool increase);

    // The factor of a size step for a value of a size range's maximum.
    static float sizeFactor(float value, float maximum);
    // The step of a step command at a size.
    static float sizeStep(float value, bool increase);

    TpBrushResizeAction* action() const { return m_resizeAction.get(); }

private:
    void connectPenHandlers(bool connect);
    void endMomentaryTool(const TpPenEvent& event);
    void disconnectPauseHandler();
    void resize(float x, float y);
    void updateBrush(float a, float b);
    void updateBrushSize(float d);
    void updateBrushOpacity(float d);
    void updateBrushSlant(float d);
    void showHud();
    void previewAt(float x, float y);
    void onHideTimer(qoUI::Timer* timer);
    void clearGesture();

    std::unique_ptr<TpBrushResizeAction> m_resizeAction;
    Point m_resizeStart{};
    Point m_resizePrevious{};
    Point m_lastDrag{};
    bool m_savedCulling = true;
    bool m_axisDecided = false;
    bool m_sizeMode = false;
    bool m_opacityMode = false;
    bool m_eraserSwapped = false;
    // Between the press and the release of a live gesture.
    bool m_penDown = false;
    qoString::IString m_hudText;
    std::unique_ptr<qoUI::Timer> m_hideTimer;
    qoRTB::SignalClient m_timerClient;
    qoRTB::SignalClient m_pauseClient;
    qoRTB::Connection* m_pauseUp = nullptr;
};
