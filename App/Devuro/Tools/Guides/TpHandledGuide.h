#pragma once

#include <memory>
#include <string>
#include <vector>

#include "TpManipulator.h"
#include "TpSnapTool.h"

// What the guides with handles share: a row of handles, one of which (the
// last unless given) closes the guide; the pen routing over them (a press on the close
// handle is not recorded, every other pen stroke is); hover states; the
// recorded press on a handle (a double click resets, else a drag begins);
// the heads-up text shown while a handle is dragged; and the refresh after
// every change.  Positions are screen points.  Main thread only.
class TpHandledGuide : public TpSnapTool
{
public:
    TpHandledGuide(TpDevuroToolManager* manager, int handleCount, int closeHandle = -1);

    void OnPenDown(const TpPenEvent& event) override;
    void OnPenDrag(const TpPenEvent& event) override;
    void terminate() override { exit(); }
    bool IsOnManip(const TpPenEvent& event) const override;

    // The recorded drag: the stroke's next point, or the held handle's step.
    void OnDragAction(const TpPenEvent& event) override;
    // The recorded pen up: after a double click it only ends the recording;
    // else the held handle is released or the stroke ended.
    void OnUpAction(const TpPenEvent& event) override;

    void onHandleDeferPenDown(const TpPenEvent& event) override;
    void onHandleDeferPenDrag(const TpPenEvent& event) override;
    void onHandleDeferPenUp(const TpPenEvent& event) override;

    void showHUD(bool on);
    const std::string& hudText() const { return m_hudText; }

protected:
    TpManipulator* handleAt(int index) const { return m_manipulators[size_t(index)].get(); }
    void setHandle(int index, std::unique_ptr<TpManipulator> handle);
    void deleteHandles();
    void setHandlesVisible(bool visible);

    // The guide is on: its pen handlers hooked up, active and the guide
    // strokes follow; the canvas redrawn.
    void switchedOn();
    // The end of a guide's use: a stroke or drag in progress ended, the pen
    // handlers unhooked, the handles deleted, not active and no guide.
    void switchOff();
    virtual void OnResize() = 0;

    // A recorded pen down on a handle: a double click resets it, else its
    // drag begins.  False, with no active handle, when no handle is hit.
    bool pressHandle(const TpPenEvent& event);
    // The recorded drag of the active handle.
    void dragHandle(const TpPenEvent& event);
    // The recorded release of the active handle; false when none is active.
    bool releaseHandle(const TpPenEvent& event);
    // Around a recorded pen up: before the held handle index is released,
    // after it was, and after a stroke along the guide ended.
    virtual void releasingHandle(int) {}
    virtual void handleReleased() {}
    virtual void strokeEnded() {}

    // The heads-up text, shown at once while a handle is dragged.
    void setHUDText(const std::string& text);
    // Ends a proxy transform in progress and redraws the canvas.
    void refresh();

    int m_activeManip = -1;
    bool m_manipulating = false;

private:
    void OnPenUp(const TpPenEvent& event);
    void OnPenMoveInAir(const TpPenEvent& event);
    void onResizeSignal() { OnResize(); }
    void connectPen(bool connect);

    std::vector<std::unique_ptr<TpManipulator>> m_manipulators;
    const int m_close;
    std::string m_hudText;
};
