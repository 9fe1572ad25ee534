#pragma once

#include <memory>

#include "qoRTBSignal.h"

struct PaintColor;
class TpEyeDropperTool;
class TpPenEvent;
class qoTimer;

// One pick of the eye dropper: the platform's picker samples the displayed
// canvas under the pen, previews the colour live, and shows a magnifier of
// the area once the pen has been held down for a moment.  The tool makes one
// for each pick and destroys it when the pick ends.  Main thread only.
class TpEyeDropper
{
public:
    // Side of the magnifier in pixels, and of the area of image pixels it
    // enlarges.
    static constexpr int MAGNIFIER_SIZE = 136;
    static constexpr int MAGNIFIER_PIXEL_AREA_SIZE = 17;

    using Creator = std::unique_ptr<TpEyeDropper> (*)(TpEyeDropperTool* tool);
    // The platform's picker for the tool; null until the platform has
    // installed its creator.
    static std::unique_ptr<TpEyeDropper> createInstance(TpEyeDropperTool* tool);
    static void installCreator(Creator creator);

    explicit TpEyeDropper(TpEyeDropperTool* tool);
    virtual ~TpEyeDropper();
    TpEyeDropper(const TpEyeDropper&) = delete;
    TpEyeDropper& operator=(const TpEyeDropper&) = delete;

    virtual void pickColor() {}
    // End the pick with the last sample, or without a colour.  Each hands
    // the end to the tool as its last act: the tool destroys the picker.
    virtual void finishPick() = 0;
    virtual void cancelPick() = 0;
    virtual void OnPenMoveInAir(const TpPenEvent& event) = 0;
    virtual void OnPenDown(const TpPenEvent& event) = 0;
    virtual void OnPenDrag(const TpPenEvent& event) = 0;
    virtual void OnPenUp(const TpPenEvent& event) = 0;
    // True when the picker set the cursor itself.
    virtual bool onSetCursor() { return false; }
    virtual void showMagnifier();
    virtual void hideMagnifier();

    // The live preview of a sampled colour in the colour editor, the colour
    // puck and the tool ring; nothing is recorded.
    void onColorChanged(const PaintColor& colour);
    // (Re)starts the 200 ms wait after which the magnifier shows.
    void delayShowMagnifier();
    bool isMagnifierShown() const { return m_magnifierShown; }
    // The wait's timer; null before the first wait.  Tests fire it.
    qoTimer* showTimer() const { return m_showTimer.get(); }

protected:
    TpEyeDropperTool* m_tool;
    bool m_magnifierShown = false;

private:
    qoRTB::SignalClient m_signalClient;
    std::unique_ptr<qoTimer> m_showTimer;
};
