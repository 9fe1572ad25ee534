#pragma once

#include "ilXY.h"
#include "qoPreferenceResetEventHandler.h"

class TpPenEvent;

using TpViewPoint = ilXYobj<ilXYstruct<int>, int>;

// A leaf of the small view tree the pads over the canvas are made of: a
// position in canvas-view points (the corner of smallest x and y), a state
// whose positive values mean shown, an opacity dimmed while disabled, and a
// click made of a press and a release on the view.  Pen handlers answer true
// when the view took the event.  Main thread only.
class TpView : public qoPreferenceResetEventHandler
{
public:
    enum ViewState { kViewHidden = 0, kViewNormal = 1, kViewOver = 2, kViewActive = 3, kViewMoving = 4 };
    // A pen went down on the view and a click is pending.
    static constexpr int kPressedFlag = 0x4000;

    TpView(const TpViewPoint& position, unsigned int id);
    virtual ~TpView();
    TpView(const TpView&) = delete;
    TpView& operator=(const TpView&) = delete;

    void OnToResetData(qoPersistentData::PrefResetType) override {}
    void OnToUpdateUI(qoPersistentData::PrefResetType) override {}

    virtual bool onHitTest(const TpPenEvent& event) = 0;
    virtual bool OnPenMoveInAir(const TpPenEvent& event);
    virtual bool OnPenDrag(const TpPenEvent& event);
    // Sets the pressed flag.
    virtual bool OnPenDown(const TpPenEvent& event);
    // A pending press becomes a click.
    virtual bool OnPenUp(const TpPenEvent& event);
    virtual bool onPenWheelChanged(const TpPenEvent& event, int delta);
    virtual void doCursor(const TpPenEvent&) {}
    virtual void OnHotKeyDown() {}
    virtual void OnHotKeyUp() {}
    virtual void OnResolutionChanged() {}
    // Draws the view now.
    virtual void update();
    virtual void layout(const TpViewPoint& position);
    // -1: a leaf has no size of its own.
    virtual int getWidth();
    virtual int getHeight();
    virtual void onDraw() {}
    virtual void notifyVisibilityChanged(int) {}
    virtual void notifyOpacityChanged(float) {}
    virtual void performClick(const TpPenEvent&) {}

    TpViewPoint getPos() const { return m_position; }
    // Stores only; nothing is redrawn.
    void setPos(const TpViewPoint& position) { m_position = position; }
    TpView* parent() const { return m_parent; }
    void setParent(TpView* parent) { m_parent = parent; }

    int viewState() const { return m_viewState; }
    bool visible() const { return m_viewState > kViewHidden; }
    // A change of visibility resets the state to normal or hidden and redraws.
    void setVisible(bool visible);
    // The stored opacity dimmed while disabled.
    float opacity() const { return m_opacity * m_enableFactor; }
    // The opacity as set, without the dimming.
    float storedOpacity() const { return m_opacity; }
    void setOpacity(float opacity);
    bool enabled() const { return m_enabled; }
    // Returns the previous value.
    bool enable(bool enabled);
    bool pressed() const { return (m_flags & kPressedFlag) != 0; }
    // A view that starts a drag clears it so that no click follows.
    void setPressed(bool pressed);
    unsigned int id() const { return m_id; }

protected:
    void setViewState(int state) { m_viewState = state; }

private:
    TpViewPoint m_position;
    TpView* m_parent = nullptr;
    int m_viewState = kViewHidden;
    unsigned int m_id;
    float m_opacity = 1.0f;
    bool m_enabled = true;
    float m_enableFactor = 1.0f;
    int m_flags = 0;
};
