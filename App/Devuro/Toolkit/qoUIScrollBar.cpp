/*
 * Keeps a scroll bar's geometry, input and drawing in step. Setters store values and raise flags;
 * update makes the parts once and then recomputes their places, and onUpdate calls it before it
 * draws. Mouse events pass through hitMe to handleHit, which highlights, presses or drags a part.
 * User moves go through moveTo, which sets the position in track pixels and the matching value
 * together, and a signal then carries that value out. The slider itself is placed anew only at the
 * next update.
 */
#include "qoUIScrollBar.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "ImageBlender.h"
#include "qoUIGenericLayoutItemRep.h"
#include "qoUIImageUtil.h"
#include "qoUILayoutItemVisitContext.h"
#include "qoUIMouseEvent.h"
#include "qoUIWindow.h"

namespace qoUI {

namespace {

// Where the one slider drag of the program started: the slider's position
// and the pointer's coordinate along the axis.
struct DragOrigin
{
    // The bar's m_position at the press, in pixels from the start of the track.
    int position = 0;
    // On a vertical bar this grows upwards while position grows downwards, so dragItem has to flip
    // the sign.
    int coordinate = 0;
};

DragOrigin s_dragOrigin;

// The part on the walk's path while it is drawn, also when drawing throws.
class PathScope
{
public:
    PathScope(WindowUpdateContext& ctx, const WindowLayoutItem* item) : m_ctx(ctx) { m_ctx.itemStack().push(item); }
    ~PathScope() { m_ctx.itemStack().pop(); }
    // A copy would pop the stack a second time for one push.
    PathScope(const PathScope&) = delete;
    PathScope& operator=(const PathScope&) = delete;

private:
    WindowUpdateContext& m_ctx;
};

// A rectangle of pixels with its edges on whole pixels.
Rectangle onPixels(const Rectangle& r)
{
    // The edges are rounded, not the size, so neighbours that share an edge still meet: x 0.4 with
    // width 1.2 covers pixels 0 to 2, and a neighbour starting at 1.6 begins at 2.
    const double left = std::floor(r.x() + 0.5), bottom = std::floor(r.y() + 0.5);
    const double right = std::floor(r.x() + r.width() + 0.5), top = std::floor(r.y() + r.height() + 0.5);
    return Rectangle(left, bottom, right - left, top - bottom);
}

// The parts of the area (pixels) that the pass redraws: the whole area
// without dirty rectangles, else its overlaps with them, each pixel once.
qo::vector<Rectangle> clipsOf(const WindowUpdateContext& ctx, const Rectangle& area, float scale)
{
    qo::vector<Rectangle> clips;
    if (ctx.dirtyRects().empty()) {
        clips.append(area);
        return clips;
    }
    // Overlaps are removed because images are blended: a translucent pixel under two dirty
    // rectangles would otherwise be blended twice.
    for (const Rectangle& d : disjointRectangles(ctx.dirtyRects())) {
        Rectangle overlap;
        const Rectangle dirty =
            onPixels(Rectangle(d.x() * scale, d.y() * scale, d.width() * scale, d.height() * scale));
        if (area.intersect(dirty, overlap))
            clips.append(overlap);
    }
    return clips;
}

bool hasPixels(ilVQMemoryImg* image)
{
    return image && image->getWidth() > 0 && image->getHeight() > 0;
}

} // namespace

ScrollBar::ScrollBar(Window* window, const qoString::CString& name, EPlacementKind kind)
    : WindowLayout(name, kind), m_window(window)
{
    setHitable(true);
}

ScrollBar::~ScrollBar() = default;

void ScrollBar::resetDragOrigin()
{
    s_dragOrigin = DragOrigin();
}

void ScrollBar::setSize(int length)
{
    m_size = length;
    // Both flags are needed: update looks at m_valueChanged to decide whether to run, and
    // m_sizeChanged only makes that run a complete one.
    m_sizeChanged = m_valueChanged = true;
    if (isVertical())
        WindowLayoutItem::setSize(m_thickness, length);
    else
        WindowLayoutItem::setSize(length, m_thickness);
}

void ScrollBar::setContentSize(int size)
{
    m_contentSize = size;
    m_sizeChanged = m_valueChanged = true;
}

void ScrollBar::setValue(double value)
{
    m_valueChanged = true;
    m_value = std::clamp(value, 0.0, 1.0);
    // Uses the range of the last complete recompute. Before the first update that range is 0 and
    // so is the position; recompute later derives it again from m_value.
    m_position = int((m_maximum - m_minimum) * m_value);
}

int ScrollBar::trackLength() const
{
    // Each arrow takes a full thickness: a size of 100 leaves 68 with arrows, and a size of 20
    // leaves 0 rather than a negative length.
    return std::max(0, m_showArrows ? m_size - 2 * m_thickness : m_size);
}

int ScrollBar::sliderLength() const
{
    // As of the last complete recompute, so a new size or content length shows here only after
    // update.
    return m_sliderLength;
}

void ScrollBar::init()
{
    // The parts must exist before initReps, since an override attaches the reps to them.
    initLayout();
    initReps();
}

void ScrollBar::initReps()
{
}

void ScrollBar::initLayout()
{
    const EPlacementKind kind = placementKind();
    auto add = [kind](WindowLayout& layout, WindowLayoutItem* item) {
        // A vertical list runs from the bottom up, so its parts go in front.
        if (kind == kVertical)
            layout.insertItemFront(item);
        else
            layout.addItem(item);
    };
    // The arrows' size and visibility are taken here once, so setShowArrow belongs before the
    // first update.
    const int arrow = m_showArrows ? m_innerThickness : 0;
    m_home = new WindowLayoutItem("ScrollBar.home");
    m_home->setSize(arrow, arrow)->setVisible(m_showArrows);
    m_container = new WindowLayout("ScrollBar.SliderContainer", kind);
    m_container->setHitable(true);
    m_end = new WindowLayoutItem("ScrollBar.end");
    m_end->setSize(arrow, arrow)->setVisible(m_showArrows);
    add(*this, m_home.get());
    add(*this, m_container.get());
    add(*this, m_end.get());

    m_previousPage = new WindowLayoutItem("ScrollBar.PrePage");
    m_slider = new WindowLayout("ScrollBar.Slider", kind);
    m_slider->setHitable(true);
    m_nextPage = new WindowLayoutItem("ScrollBar.NextPage");
    add(*m_container, m_previousPage.get());
    add(*m_container, m_slider.get());
    add(*m_container, m_nextPage.get());

    m_sliderBegin = new WindowLayoutItem("ScrollBar.SliderBegin");
    m_sliderMiddle = new WindowLayoutItem("ScrollBar.SliderMiddle");
    m_sliderEnd = new WindowLayoutItem("ScrollBar.SliderEnd");
    // The caps cannot be hit, so a hit on the slider yields m_slider itself, the one pointer
    // isSliderPart compares with.
    for (WindowLayoutItem* cap : {m_sliderBegin.get(), m_sliderMiddle.get(), m_sliderEnd.get()}) {
        cap->setHitable(false);
        add(*m_slider, cap);
    }
}

void ScrollBar::update()
{
    if (!m_initialized) {
        init();
        m_initialized = m_sizeChanged = m_valueChanged = true;
    } else if (!m_valueChanged) {
        return;
    }
    recompute(m_sizeChanged);
    // Cleared after the recompute, because a complete one raises m_valueChanged itself and the
    // next update would otherwise run again for nothing.
    m_sizeChanged = m_valueChanged = false;
}

void ScrollBar::recompute(bool complete)
{
    // The margin that centres the inner parts across the bar: (16 - 14) / 2 gives 1.
    const int d = (m_thickness - m_innerThickness) / 2;
    if (complete) {
        const int track = trackLength();
        const int basis = m_showArrows ? m_size - 2 * m_thickness + d : m_size;
        // Without content there is nothing to divide by: the slider keeps its
        // least length and the bar is inactive.
        int length = m_innerThickness;
        // The slider's share of the basis equals the visible share of the content: size 100
        // without arrows and content 400 give 100 * 100 / 400 = 25. The product is formed in 64
        // bits because two large lengths would overflow an int.
        if (m_contentSize > 0)
            length = std::max(int(int64_t(basis) * m_size / m_contentSize), m_innerThickness);
        m_sliderLength = length;
        if (isVertical()) {
            m_container->setSize(m_thickness, track);
            // y runs upwards, so the track is pushed to the top and both arrows sit below it: size
            // 100 with arrows puts the track at 32, home at 17 and end at 1.
            m_container->setPos(0, m_size - track);
            if (m_showArrows) {
                m_home->setPos(d, d + m_thickness);
                m_end->setPos(d, d);
            }
            m_slider->setSize(m_thickness, length);
        } else {
            m_container->setSize(track, m_thickness);
            m_container->setPos(0, 0);
            if (m_showArrows) {
                m_home->setPos(d + track, d);
                m_end->setPos(d + track + m_thickness, d);
            }
            m_slider->setSize(length, m_thickness);
        }
        m_minimum = 0;
        // Negative when the least slider length exceeds the track; the position then stays 0 and
        // the bar goes inactive.
        m_maximum = track - length;
        m_value = std::clamp(m_value, 0.0, 1.0);
        m_valueChanged = true;
        // The value, not the old pixel position, survives a resize, so the same share of the range
        // stays scrolled off.
        m_position = m_maximum > m_minimum ? int((track - length) * m_value) : 0;
        // A page in content units, the content the slider stands for: length 25, content 400 and
        // track 100 give 100. An empty track keeps the former step.
        if (track > 0)
            m_pageStep = int(int64_t(length) * m_contentSize / track);
    }
    // A slider as long as its track, or longer, leaves nothing to move.
    setActive(m_size < m_contentSize && m_contentSize > 0 && m_maximum > m_minimum);
    // Also runs when just the value changed, which moves the slider and resizes the page areas
    // while the slider's length stays.
    placeParts();
}

void ScrollBar::placeParts()
{
    const int d = (m_thickness - m_innerThickness) / 2;
    const int i = m_innerThickness, c = m_capLength, L = m_sliderLength, p = m_position;
    auto at = [](WindowLayoutItem* item, int x, int y, int w, int h) {
        item->setPos(x, y);
        // A slider longer than its track would give the next page area a negative length, so sizes
        // stop at 0.
        item->setSize(std::max(0, w), std::max(0, h));
    };
    double cw = 0, ch = 0;
    m_container->getSize(cw, ch);
    const int W = int(cw), H = int(ch);
    if (isVertical()) {
        // The start of the content is at the top. With H 100, L 25 and p 30 the previous page
        // spans 70 to 100, the slider 45 to 70 and the next page 0 to 45.
        at(m_previousPage.get(), d, H - p, i, p);
        at(m_nextPage.get(), d, 0, i, H - L - p);
        m_slider->setPos(d, H - L - p);
        // The caps are placed relative to the slider, with the begin cap on top: for L 25 and c 5
        // they start at 20 and 0, and the middle fills the 15 between.
        at(m_sliderBegin.get(), 0, L - c, i, c);
        at(m_sliderEnd.get(), 0, 0, i, c);
        at(m_sliderMiddle.get(), 0, c, i, L - 2 * c);
    } else {
        // The same split measured from the left, where position and x grow together.
        at(m_previousPage.get(), 0, d, p, i);
        at(m_nextPage.get(), L + p, d, W - L - p, i);
        m_slider->setPos(p, d);
        at(m_sliderBegin.get(), 0, 0, c, i);
        at(m_sliderEnd.get(), L - c, 0, c, i);
        at(m_sliderMiddle.get(), c, 0, L - 2 * c, i);
    }
}

void ScrollBar::setActive(bool active)
{
    m_active = active;
    auto show = [active](WindowLayoutItem* part) {
        WindowLayoutItemRep* rep = part->itemRep();
        if (!rep)
            return;
        // Only a disabled rep goes back to normal, so an update in the middle of a press keeps the
        // pressed or over look.
        if (!active)
            rep->setState(WindowLayoutItemRep::kDisabled);
        else if (rep->disabled())
            rep->setState(WindowLayoutItemRep::kNormal);
    };
    if (m_showArrows) {
        show(m_home.get());
        show(m_end.get());
    }
    show(m_container.get());
    for (WindowLayoutItem* part : {static_cast<WindowLayoutItem*>(m_slider.get()), m_sliderBegin.get(),
                                   m_sliderMiddle.get(), m_sliderEnd.get()})
        part->setVisible(active);
}

bool ScrollBar::isPart(const WindowLayoutItem* item) const
{
    // Before the first update the part pointers are null, and a null item would match them in the
    // search below.
    if (!item)
        return false;
    const WindowLayoutItem* parts[] = {this,           m_home.get(),         m_container.get(),
                                       m_end.get(),    m_previousPage.get(), m_slider.get(),
                                       m_nextPage.get(), m_sliderBegin.get(), m_sliderMiddle.get(),
                                       m_sliderEnd.get()};
    return std::find(std::begin(parts), std::end(parts), item) != std::end(parts);
}

bool ScrollBar::isPageArea(const WindowLayoutItem* item) const
{
    return item && (item == m_previousPage.get() || item == m_nextPage.get());
}

bool ScrollBar::isSliderPart(const WindowLayoutItem* item) const
{
    return item && item == m_slider.get();
}

void ScrollBar::setSliderState(WindowLayoutItemRep::EState state)
{
    // The slider shows its state through its three caps, so all three change together.
    for (WindowLayoutItem* cap : {m_sliderBegin.get(), m_sliderMiddle.get(), m_sliderEnd.get()})
        if (WindowLayoutItemRep* rep = cap->itemRep())
            rep->setState(state);
}

double ScrollBar::alongAxis(const MouseEvent& event) const
{
    return isVertical() ? event.getLocalXY().y : event.getLocalXY().x;
}

WindowLayoutItem* ScrollBar::hitMe(MouseEvent* event)
{
    if (!event)
        return nullptr;
    // A press keeps its part until the release that ends it, wherever the
    // pointer goes meanwhile.
    const bool held = event->isButtonDown() && !event->isInitialPress();
    // Without m_pressing, a button pressed elsewhere and moved onto the bar would count as holding
    // a part; it gets the ordinary hit test instead.
    if (m_current && m_pressing && (held || event->isFinalRelease()))
        return m_current;
    return partUnder(*event);
}

WindowLayoutItem* ScrollBar::partUnder(MouseEvent& event)
{
    if (event.isLocalPosValid())
        return WindowLayoutItem::hitMe(event);
    if (!m_window)
        return nullptr;
    WindowLayoutItem* item = m_window->hit(event.getLocalXY());
    // The window may find an item outside this bar at that position, which must not be handled as
    // a part.
    return isPart(item) ? item : nullptr;
}

bool ScrollBar::onMouseEvent(MouseEvent& event)
{
    WindowLayoutItem* part = hitMe(&event);
    const bool pressed = event.isButtonDown();
    const bool dragging = pressed && !event.isInitialPress() && !event.isFinalRelease();
    const bool handled = handleHit(event, part, pressed, dragging);
    // Updated only after handleHit, which still needs to know at the release that a press was
    // held; clearing it earlier would lose sliderScrollEnd.
    if (event.isInitialPress())
        m_pressing = m_current != nullptr;
    else if (!event.isButtonDown())
        m_pressing = false;
    return handled;
}

bool ScrollBar::handleHit(MouseEvent& event, WindowLayoutItem* part, bool pressed, bool dragging)
{
    if (part && !isPart(part))
        return false;
    // With nothing under the pointer and no part to reset, the event is left to others.
    if (!part && !m_current)
        return false;
    if (m_current && m_current != part) {
        leave(m_current);
        m_current = nullptr;
    }
    // Moving off the bar still counts as handled, since the part left behind was just reset.
    if (!part)
        return true;
    m_current = part;
    if (dragging) {
        // Only a drag that began with a press here moves the slider.
        if (m_pressing)
            dragItem(event, part);
    } else if (pressed) {
        pressItem(event, part);
    } else if (event.isFinalRelease()) {
        // The release that ends a press on the slider, wherever it happens.
        if (isSliderPart(part) && m_pressing)
            sliderScrollEnd.send(this);
        // Away from its part, no further motion may come to take its look
        // back: it is left now.
        if (m_pressing && partUnder(event) != part) {
            leave(part);
            m_current = nullptr;
        }
    } else if (isSliderPart(part)) {
        setSliderState(WindowLayoutItemRep::kOver);
    } else if (WindowLayoutItemRep* rep = part->itemRep()) {
        // Disabled arrows and a disabled track keep their look. Page areas skip the test, as
        // setActive does not manage their state.
        if (isPageArea(part) || !rep->disabled())
            rep->setState(WindowLayoutItemRep::kOver);
    }
    return true;
}

void ScrollBar::leave(WindowLayoutItem* part)
{
    if (isSliderPart(part)) {
        setSliderState(WindowLayoutItemRep::kNormal);
    } else if (WindowLayoutItemRep* rep = part->itemRep()) {
        if (isPageArea(part) || !rep->disabled())
            rep->setState(WindowLayoutItemRep::kNormal);
    }
}

int ScrollBar::pixelsOf(int units) const
{
    if (units == 0 || m_contentSize <= 0)
        return 0;
    // With track 100 and content 1000, 40 units become 4 pixels. One unit rounds to 0 and is
    // raised to a whole pixel below, so that a small step in a long content still moves the bar.
    const long pixels = std::lround(double(units) * trackLength() / m_contentSize);
    if (pixels != 0)
        return int(pixels);
    return units > 0 ? 1 : -1;
}

double ScrollBar::moveTo(double p)
{
    // The upper limit is raised to the minimum when the range is negative, because std::clamp
    // needs its limits in order.
    const double held = std::clamp(p, double(m_minimum), double(std::max(m_minimum, m_maximum)));
    m_position = int(held);
    const int range = m_maximum - m_minimum;
    // The value is taken from the whole pixel, so it agrees with the place the slider is drawn at:
    // p 30.7 in a range of 75 gives position 30 and value 0.4.
    m_value = m_position == 0 || range <= 0 ? 0.0 : double(float(m_position) / float(range));
    m_valueChanged = true;
    return m_value;
}

void ScrollBar::pressItem(MouseEvent& event, WindowLayoutItem* part)
{
    if (!m_active)
        return;
    if (isSliderPart(part)) {
        setSliderState(WindowLayoutItemRep::kPressed);
    } else if (isPageArea(part)) {
        if (WindowLayoutItemRep* rep = part->itemRep())
            rep->setState(WindowLayoutItemRep::kPressed);
    } else {
        // An arrow works only with an enabled rep, whereas the slider and the page areas respond
        // without one. The bare track has no action beyond its pressed look.
        WindowLayoutItemRep* rep = part->itemRep();
        if (!rep || rep->disabled())
            return;
        rep->setState(WindowLayoutItemRep::kPressed);
    }
    if (part == m_home.get()) {
        scrollUp.send(this, moveTo(m_position - pixelsOf(m_lineStep)));
    } else if (part == m_end.get()) {
        scrollDown.send(this, moveTo(m_position + pixelsOf(m_lineStep)));
    } else if (part == m_previousPage.get()) {
        scrollPageUp.send(this, moveTo(m_position - pixelsOf(m_pageStep)));
    } else if (part == m_nextPage.get()) {
        scrollPageDown.send(this, moveTo(m_position + pixelsOf(m_pageStep)));
    } else if (isSliderPart(part)) {
        // Stored before the signal, so a handler of sliderPress already finds the drag set up.
        s_dragOrigin.position = m_position;
        s_dragOrigin.coordinate = int(alongAxis(event));
        sliderPress.send(this);
    }
}

void ScrollBar::dragItem(MouseEvent& event, WindowLayoutItem* part)
{
    if (!m_active || !isSliderPart(part))
        return;
    // Measured from the press, not from the previous event, so overshoot past an end does not
    // build up. On a vertical bar pressed at y 80 with position 30, a pointer at 70 gives offset
    // 10 and position 40.
    const double along = alongAxis(event);
    // Up the screen is towards the start of a vertical bar.
    const int offset = isVertical() ? -int(along - s_dragOrigin.coordinate) : int(along - s_dragOrigin.coordinate);
    sliderScroll.send(this, moveTo(s_dragOrigin.position + offset));
}

bool ScrollBar::onWheelEvent(WheelEvent& event)
{
    if (!m_active)
        return false;
    // An active bar has content, so the division is defined. A positive delta moves towards the
    // start: delta 1 with track 100 and content 400 takes 1 pixel off. m_lineStep plays no part
    // here.
    const double moved = m_position - event.getDelta() * kWheelLines * trackLength() / m_contentSize;
    wheelScroll.send(this, moveTo(int(moved)));
    return true;
}

bool ScrollBar::onEnter()
{
    return false;
}

bool ScrollBar::onLeave()
{
    if (!m_current)
        return false;
    leave(m_current);
    m_current = nullptr;
    // This ends a held press too: further motion with the button down no longer drags the slider,
    // and the release sends no sliderScrollEnd.
    m_pressing = false;
    return true;
}

bool ScrollBar::onUpdate(WindowUpdateContext* ctx)
{
    // Comes first, since it makes the parts used below and applies what the setters marked.
    update();
    // The scopes nest as the parts do, because each part's position on the root is read from this
    // stack while it is drawn.
    PathScope bar(*ctx, this);
    handleUpdateItem(ctx, this);
    if (m_showArrows) {
        for (WindowLayoutItem* arrow : {m_home.get(), m_end.get()}) {
            PathScope scope(*ctx, arrow);
            handleUpdateItem(ctx, arrow);
        }
    }
    PathScope container(*ctx, m_container.get());
    // False means the track is invisible or there is nothing to draw into, so the slider is
    // skipped with it. A track without a rep returns true and the slider is still drawn.
    if (!handleUpdateItem(ctx, m_container.get()))
        return true;
    PathScope slider(*ctx, m_slider.get());
    if (!handleUpdateItem(ctx, m_slider.get()))
        return true;
    for (WindowLayoutItem* cap : {m_sliderBegin.get(), m_sliderMiddle.get(), m_sliderEnd.get()}) {
        PathScope scope(*ctx, cap);
        handleUpdateItem(ctx, cap);
    }
    return true;
}

bool ScrollBar::handleUpdateItem(WindowUpdateContext* ctx, WindowLayoutItem* part)
{
    if (!part->defaultVisit(ctx) || !ctx->image() || !ctx->image()->memImg())
        return false;
    WindowLayoutItemRep* rep = part->itemRep();
    double w = 0, h = 0;
    if (!rep || !part->getSize(w, h) || w <= 0 || h <= 0)
        return true;
    qoLinear::Point2 at;
    if (!ctx->itemStack().getCurrentItemPositionOnRoot(at))
        return false;
    const float s = m_window ? m_window->scaleFactor() : 1.0f;
    Image* target = ctx->image();
    const Rectangle area = onPixels(Rectangle(at.x * s, at.y * s, w * s, h * s));
    // The colour goes down before the image, so it shows through where the image is translucent.
    if (Color* color = rep->currentColor())
        for (const Rectangle& clip : clipsOf(*ctx, area, s))
            qoUIImageUtil::fillColor(target, color, clip, false);

    Image* image = rep->currentImage();
    ilVQMemoryImg* source = image ? image->memImg() : nullptr;
    if (!hasPixels(source))
        return true;
    // Rounded to a whole unit before scaling and then cut to a pixel, so it can differ from area:
    // 10.4 at scale 1.5 gives 15 here and 16 there. An untiled image is placed by this.
    int originX = int(int(at.x + 0.5) * s), originY = int(int(at.y + 0.5) * s);
    // Declared outside the branch because source points into this image until the drawing at the
    // end.
    qo::Reference<Image> tiles;
    GenericLayoutItemRep* generic = GenericLayoutItemRep::asGenericLayoutItemRep(rep);
    if (generic && generic->isTiledImage()) {
        // One tiling of the whole part, so that every clip continues its pattern.
        tiles = qoUIImageUtil::create(int(area.width()), int(area.height()));
        if (!tiles || !tiles->memImg())
            return true;
        qoUIImageUtil::fillImage(tiles->memImg(), source, Rectangle(0, 0, area.width(), area.height()), 0, 0, true);
        source = tiles->memImg();
        originX = int(area.x());
        originY = int(area.y());
    }
    qo::Reference<ImageBlender> blender(new ImageBlender(target->memImg()));
    blender->SetBlendFunc(ImageBlender::kOver);
    // Takes the image's own size: an untiled image is neither stretched nor cut to the part's
    // area.
    const Rectangle drawn(originX, originY, source->getWidth(), source->getHeight());
    // Clips are in target pixels, but drawImage gets them relative to the image: a clip at x 110
    // for an origin of 100 starts at column 10.
    for (const Rectangle& clip : clipsOf(*ctx, drawn, s))
        qoUIImageUtil::drawImage(blender.get(), source, originX, originY,
                                 Rectangle(clip.x() - originX, clip.y() - originY, clip.width(), clip.height()));
    return true;
}

} // namespace qoUI
