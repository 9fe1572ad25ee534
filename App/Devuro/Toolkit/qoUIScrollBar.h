#pragma once

#include "qoRTBSignal.h"
#include "qoReference.h"
#include "qoUIWindowLayout.h"

namespace qoUI {

class MouseEvent;
class WheelEvent;
class Window;
class WindowUpdateContext;

// A scroll bar: a layout of fixed parts that shows which share of a longer
// content is visible.  It holds its own length in pixels, the content's
// length and a value from 0 to 1 (where the visible share starts), and
// reports every user action through its signals; it owns no content.  Its
// placement kind is its orientation.  Parts, with their names: the home and
// end arrows ("ScrollBar.home", "ScrollBar.end", shown only with arrows), the
// track ("ScrollBar.SliderContainer") holding the page areas
// ("ScrollBar.PrePage", "ScrollBar.NextPage") and the slider
// ("ScrollBar.Slider"), made of a begin cap, a middle and an end cap
// ("ScrollBar.SliderBegin", "ScrollBar.SliderMiddle", "ScrollBar.SliderEnd").
//
// The parts are made and placed at the first update; the setters only mark
// what the next update recomputes.  A bar whose content fits, whose content
// is empty, or whose slider would not fit its track is inactive: the slider
// is hidden, arrows and track show disabled, and presses and the wheel do
// nothing.  The update pass draws the bar itself, only inside the pass's
// dirty rectangles.
class ScrollBar : public WindowLayout
{
public:
    ScrollBar(Window* window, const qoString::CString& name, EPlacementKind kind);
    ~ScrollBar() override;

    // Makes the parts at the first call, then recomputes what the setters
    // marked.
    virtual void update();
    // The part under the event: during a press and drag on a part, and at
    // the release that ends it, that part wherever the pointer is; else the
    // part hit at the event's position (local to this bar's parent when the
    // event says so, else to the window), null outside the bar.
    virtual WindowLayoutItem* hitMe(MouseEvent* event);
    using WindowLayoutItem::hitMe;
    bool onMouseEvent(MouseEvent& event) override;
    bool onWheelEvent(WheelEvent& event) override;
    bool onEnter() override;
    // The part under the pointer returns to normal; whether there was one.
    bool onLeave() override;
    // Makes the parts and then their reps.
    virtual void init();
    // Gives the parts their reps; none here.
    virtual void initReps();
    // Brings the geometry up to date and draws the bar and its parts.
    bool onUpdate(WindowUpdateContext* ctx) override;

    // Draws one part, as onUpdate does: false when it is invisible or there
    // is no image to draw into.
    bool handleUpdateItem(WindowUpdateContext* ctx, WindowLayoutItem* part);
    // The mouse logic of onMouseEvent for a part found already.
    bool handleHit(MouseEvent& event, WindowLayoutItem* part, bool pressed, bool dragging);
    // A press on a part: its step, or the start of a slider drag; a drag of
    // the slider moves it from where its press began.
    void pressItem(MouseEvent& event, WindowLayoutItem* part);
    void dragItem(MouseEvent& event, WindowLayoutItem* part);

    void setShowArrow(bool show) { m_showArrows = show; }
    void setLineStep(int step) { m_lineStep = step; }
    // The bar's length along its axis, in pixels.
    void setSize(int length);
    void setContentSize(int size);
    // Held to 0..1; no signal.
    void setValue(double value);

    bool showsArrows() const { return m_showArrows; }
    double value() const { return m_value; }
    int position() const { return m_position; }
    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }
    int size() const { return m_size; }
    int contentSize() const { return m_contentSize; }
    int lineStep() const { return m_lineStep; }
    int pageStep() const { return m_pageStep; }
    // The track's and the slider's lengths along the axis.
    int trackLength() const;
    int sliderLength() const;
    bool isActive() const { return m_active; }
    // The window it lives in, whose scale it draws at.
    Window* window() const { return m_window; }
    bool isVertical() const { return placementKind() == kVertical; }

    // Null before the first update.
    WindowLayoutItem* homeArrow() const { return m_home.get(); }
    WindowLayoutItem* endArrow() const { return m_end.get(); }
    WindowLayout* sliderContainer() const { return m_container.get(); }
    WindowLayoutItem* previousPage() const { return m_previousPage.get(); }
    WindowLayoutItem* nextPage() const { return m_nextPage.get(); }
    WindowLayout* slider() const { return m_slider.get(); }
    WindowLayoutItem* sliderBegin() const { return m_sliderBegin.get(); }
    WindowLayoutItem* sliderMiddle() const { return m_sliderMiddle.get(); }
    WindowLayoutItem* sliderEnd() const { return m_sliderEnd.get(); }

    // One slider drag happens at a time in the whole program, so its origin
    // is kept once; tests forget it.
    static void resetDragOrigin();

    // The end arrow, the home arrow, the next and the previous page, and the
    // wheel: the bar and its new value.
    qoRTB::Signal2Args<ScrollBar*, double> scrollDown;
    qoRTB::Signal2Args<ScrollBar*, double> scrollUp;
    qoRTB::Signal2Args<ScrollBar*, double> scrollPageDown;
    qoRTB::Signal2Args<ScrollBar*, double> scrollPageUp;
    qoRTB::Signal2Args<ScrollBar*, double> wheelScroll;
    qoRTB::SignalArg<ScrollBar*> sliderPress;
    qoRTB::Signal2Args<ScrollBar*, double> sliderScroll;
    qoRTB::SignalArg<ScrollBar*> sliderScrollEnd;

    static constexpr int kThickness = 16;
    static constexpr int kInnerThickness = 14;
    static constexpr int kCapLength = 5;
    // The wheel moves by this many line units per unit of its delta.
    static constexpr int kWheelLines = 4;

private:
    void initLayout();
    void recompute(bool complete);
    void placeParts();
    void setActive(bool active);
    bool isPart(const WindowLayoutItem* item) const;
    bool isPageArea(const WindowLayoutItem* item) const;
    bool isSliderPart(const WindowLayoutItem* item) const;
    void setSliderState(WindowLayoutItemRep::EState state);
    void leave(WindowLayoutItem* part);
    // The part under the event's position, whatever a press holds.
    WindowLayoutItem* partUnder(MouseEvent& event);
    // Content units of a step as pixels of the track: at least one when the
    // step is not 0.
    int pixelsOf(int units) const;
    // The position moved to p, held to the limits, and the value that follows.
    double moveTo(double p);
    // The pointer's coordinate along the axis.
    double alongAxis(const MouseEvent& event) const;

    Window* m_window; // not owned
    bool m_showArrows = false;
    int m_thickness = kThickness;
    int m_innerThickness = kInnerThickness;
    int m_capLength = kCapLength;
    double m_value = 0;
    int m_position = 0;
    int m_minimum = 0;
    int m_maximum = 0;
    int m_size = 0;
    int m_contentSize = 0;
    int m_lineStep = 1;
    int m_pageStep = 0;
    int m_sliderLength = 0;
    bool m_active = false;
    WindowLayoutItem* m_current = nullptr; // one of the parts
    bool m_pressing = false;               // a button went down on the current part
    qo::Reference<WindowLayoutItem> m_home;
    qo::Reference<WindowLayout> m_container;
    qo::Reference<WindowLayoutItem> m_end;
    qo::Reference<WindowLayoutItem> m_previousPage;
    qo::Reference<WindowLayout> m_slider;
    qo::Reference<WindowLayoutItem> m_nextPage;
    qo::Reference<WindowLayoutItem> m_sliderBegin;
    qo::Reference<WindowLayoutItem> m_sliderMiddle;
    qo::Reference<WindowLayoutItem> m_sliderEnd;
    bool m_initialized = false;
    bool m_sizeChanged = false;
    bool m_valueChanged = false;
};

} // namespace qoUI
