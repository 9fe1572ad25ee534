#pragma once

#include <vector>

#include "TpPadView.h"
#include "TpPenEvent.h"
#include "qoIString.h"

struct qoPoint;

// The brush puck: the pad over the canvas from which a press on the inner
// disc, or any press while a brush key is held, starts the brush resize tool
// (9) as the momentary tool and hands it that press.  It fades out while the
// resize runs and back in at the release, and keeps its position and
// visibility in "Brush Resize Pad Position" and "Brush Resize Pad Visible".
// One per process.  Main thread only.
class TpBrushResizePad : public TpPadView
{
public:
    // Opacity steps per fade tick, and the tick of the engine timer (served
    // once per canvas frame).
    static constexpr float kFadeOutStep = -0.45f;
    static constexpr float kFadeInStep = 0.5f;
    static constexpr int kFadeMilliseconds = 10;

    // Made on the first call, at the stored position; kept until the process
    // ends.  The canvas view controller should exist by then.
    static TpBrushResizePad* instance();
    // The pad once made, else null.
    static TpBrushResizePad* existing();
    // Ends the fade and destroys the pad.  Tests only.
    static void resetForTests();

    ~TpBrushResizePad() override;

    // Draws the pad and shows or hides it as stored, inside the view.
    void init();
    // Types 1 (brushes and the puck) and 16 (window layout) put the stored
    // position and visibility back to their defaults, and show them.
    void OnToResetData(qoPersistentData::PrefResetType type) override;
    void OnToUpdateUI(qoPersistentData::PrefResetType type) override;
    // Every position is stored.
    void layout(const TpViewPoint& position) override;
    void notifyVisibilityChanged(int state) override;
    void onHandleDeferPenDown(const TpPenEvent& event) override;
    void onHandleDeferPenDrag(const TpPenEvent& event) override;
    void onHandleDeferPenUp(const TpPenEvent& event) override;
    std::vector<qoString::IString> outerRingImageName() override;
    // Starts the resize tool and hands it the stored press.
    void _activateTool() override;
    void updatePadImage(TpView::ViewState state) override;

    // The stored opacity, without the dimming while disabled.
    float getOpacity() const { return storedOpacity(); }
    bool isFading() const;

    // From the start of the resize tool until the next release reaches the
    // pad: the paused brush keeps the pads enabled meanwhile.
    bool m_activatingTool = false;

private:
    TpBrushResizePad();
    void startFade(float step);
    void stopFade();
    static void fadeStep(void* record);

    qoPoint* m_position;
    bool* m_visible;
    TpPenEvent m_storedPenEvent;
};
