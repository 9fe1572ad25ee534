/*
 * Turns pointer events into ticks of a range, ticks into a margin that places the thumb, and
 * paints the slider, its line and its mark in the update pass. onMouseEvent finds the part under
 * the pointer with hitMe, lets handleHit keep m_hot and the thumb's look, then maps the point to a
 * tick and calls update. Changes to the range or tick only raise m_dirty; update clears it and
 * places the thumb, whether it is reached from doAutoFit, a mouse event or onUpdate. onUpdate also
 * records where the parent lies on the root, which toLayout needs before it can convert a point
 * that is not yet local.
 */
#include "qoUISlider.h"

#include <algorithm>
#include <cmath>

#include "ImageBlenderUtil.h"
#include "TpPane.h"
#include "qoUIImageUtil.h"
#include "qoUILayoutItemVisitContext.h"
#include "qoUIMouseEvent.h"
#include "qoUIRound.h"
#include "qoUIWindow.h"

namespace qoUI {

class Slider::LineLayout : public WindowLayout
{
public:
    LineLayout(Slider* slider, EPlacementKind kind) : WindowLayout("uibase.slider.line", kind), m_slider(slider)
    {
        setHitable(true);
    }
    Slider* slider() const { return m_slider; }

private:
    // A plain pointer, since the slider holds its line and mark through references and a counted
    // pointer back would close a cycle.
    Slider* m_slider; // the owner
};

class Slider::MarkLayoutItem : public WindowLayoutItem
{
public:
    explicit MarkLayoutItem(Slider* slider) : WindowLayoutItem("uibase.slider.mark"), m_slider(slider) {}
    Slider* slider() const { return m_slider; }

private:
    Slider* m_slider; // the owner
};

class Slider::LineRep : public WindowLayoutItemRep
{
public:
    LineRep() : WindowLayoutItemRep("uibase.slider.lineRep") {}
};

class Slider::MarkRep : public GenericLayoutItemRep
{
public:
    MarkRep() : GenericLayoutItemRep("uibase.slider.markRep") { reset(); }
    ~MarkRep() override { reset(); }
};

namespace {

// Also the depth of the area that can be hit: without an image only a stripe 2 thick is painted
// along its middle.
const double kLineThickness = 16;

// The part on the walk's path while it is drawn, also when drawing throws.
class PathScope
{
public:
    PathScope(WindowUpdateContext& ctx, const WindowLayoutItem* item) : m_ctx(ctx) { m_ctx.itemStack().push(item); }
    ~PathScope() { m_ctx.itemStack().pop(); }
    PathScope(const PathScope&) = delete;
    PathScope& operator=(const PathScope&) = delete;

private:
    WindowUpdateContext& m_ctx;
};

int lengthAlong(const WindowLayoutItem& item, bool vertical)
{
    const Rectangle f = item.getFrame();
    return int(vertical ? f.height() : f.width());
}

} // namespace

Slider::Slider(const qoString::CString& name, EPlacementKind kind) : WindowLayout(name, kind)
{
    setHitable(true);
}

Slider::~Slider() = default;

WindowLayout* Slider::createLine()
{
    auto* line = new LineLayout(this, placementKind());
    line->setItemRep(new LineRep());
    return line;
}

WindowLayoutItem* Slider::createMark()
{
    auto* mark = new MarkLayoutItem(this);
    mark->setItemRep(new MarkRep());
    return mark;
}

WindowLayout* Slider::line()
{
    if (!m_line) {
        m_line = createLine();
        insertItemFront(m_line.get());
    }
    return m_line.get();
}

WindowLayoutItem* Slider::mark()
{
    if (!m_mark) {
        // The mark is a child of the line, not of the slider, so the line must exist first and the
        // mark's margins count from the line's edges.
        WindowLayout* track = line();
        m_mark = createMark();
        track->addItem(m_mark.get());
    }
    return m_mark.get();
}

void Slider::setRange(int a, int b, int step)
{
    const int low = std::min(a, b), high = std::max(a, b);
    // The tick is reduced modulo the step: a step of 0 would divide by zero.
    step = std::max(step, 1);
    if (low == m_minimum && high == m_maximum && step == m_step)
        return;
    m_minimum = low;
    m_maximum = high;
    m_step = step;
    m_dirty = true;
}

int Slider::held(int tick) const
{
    // The multiple counts from zero, not from the minimum, and the clamp comes last, so a bound
    // may be returned that is no multiple: with 5 to 100 in steps of 10, 57 gives 50, while 7
    // gives 0 and is then raised to 5.
    tick -= tick % m_step;
    return std::clamp(tick, m_minimum, m_maximum);
}

void Slider::setTickPosition(int tick)
{
    if (tick == m_tick)
        return;
    m_dirty = true;
    m_tick = held(tick);
}

void Slider::setLineImage(Image* image)
{
    WindowLayoutItemRep* rep = line()->itemRep();
    if (!rep)
        return;
    // Keeps a faded copy alive until the rep has been given it. The disabled flag is read at this
    // moment, so enable(true) has to come before this call for the half-opacity copy to be made.
    qo::Reference<Image> shown(image);
    if (image && image->memImg() && rep->disabled()) {
        qo::Reference<ilVQMemoryImg> faded = ImageBlenderUtil::setOpacityTo(image->memImg(), 0.5f);
        shown = faded ? new Image(faded.get(), image->scaleFactor()) : nullptr;
    }
    rep->setImage(shown.get());
}

void Slider::setMarkImages(Image* normal, Image* over, Image* pressedImage, Image* disabled)
{
    if (auto* rep = GenericLayoutItemRep::asGenericLayoutItemRep(mark()->itemRep()))
        rep->setImages(normal, over, pressedImage, disabled);
}

void Slider::enable(bool disabled)
{
    // line() and mark() make the parts if need be, so the flag reaches both even on a slider that
    // was never laid out.
    WindowLayoutItem* const parts[] = {this, line(), mark()};
    for (WindowLayoutItem* part : parts)
        if (WindowLayoutItemRep* rep = part->itemRep())
            rep->setDisabled(disabled);
}

void Slider::setMarkState(WindowLayoutItemRep::EState state)
{
    WindowLayoutItemRep* rep = mark()->itemRep();
    // A disabled mark keeps its look while the pointer passes over it; hover and press reach the
    // rep only through here.
    if (rep && !rep->disabled())
        rep->setState(state);
}

void Slider::update()
{
    if (!m_dirty)
        return;
    // Cleared before the placing, so a change flagged during it stays pending for the next update.
    m_dirty = false;
    updateMarkPosition();
}

void Slider::defaultInit()
{
    if (WindowLayoutItemRep* rep = line()->itemRep())
        rep->setColor(Color::fromRGBA(200, 240, 250, 255).get());
    if (auto* rep = GenericLayoutItemRep::asGenericLayoutItemRep(mark()->itemRep()))
        rep->setColors(Color::fromRGBA(100, 200, 200, 255).get(), Color::fromRGBA(150, 230, 230, 255).get(),
                       Color::fromRGBA(120, 220, 220, 255).get(), Color::fromRGBA(180, 220, 220, 255).get());
    doAutoFit();
}

void Slider::doAutoFit()
{
    m_dirty = true;
    WindowLayout* track = line();
    double w = 0, h = 0;
    if (getSize(w, h)) {
        if (isVertical()) {
            // The near margin is cut down to a whole number and the far one takes the rest, so
            // both and the thickness add up to the full width: 41 wide gives 12 + 16 + 13.
            const int left = int((w - kLineThickness) * 0.5);
            track->setMargin(left, 1, int(w - left - kLineThickness + 0.5), 1);
            track->setSize(kLineThickness, h - 2);
        } else {
            const int top = int((h - kLineThickness) * 0.5);
            track->setMargin(1, top, 1, int(h - top - kLineThickness + 0.5));
            track->setSize(w - 2, kLineThickness);
        }
    }
    if (isVertical())
        mark()->setSize(12, 8);
    else
        mark()->setSize(8, 12);
    update();
}

int Slider::travel()
{
    return int(lengthAlong(*line(), isVertical()) - lengthAlong(*mark(), isVertical()) + 0.5);
}

void Slider::updateMarkPosition()
{
    WindowLayout* track = line();
    WindowLayoutItem* thumb = mark();
    if (!track->isSizeSet())
        return;
    const int room = travel();
    // A range of one value, or no room to move, keeps the mark at the start.
    int offset = 0;
    // A line of 198 with a mark of 8 leaves 190 to move in; in a range of 0 to 100, tick 57 lies
    // at 108.3 and is placed at 108. The maximum lands exactly on 190, the mark's far edge on the
    // line's end.
    if (m_maximum > m_minimum && room > 0)
        offset = int(double(room) / (m_maximum - m_minimum) * (m_tick - m_minimum) + 0.5);
    m_markOffset = offset + m_markPosOffset;
    int left = 0, top = 0, right = 0, bottom = 0;
    thumb->getMargin(left, top, right, bottom);
    const Rectangle l = track->getFrame(), m = thumb->getFrame();
    // A vertical slider uses the offset as the bottom margin, which puts the minimum at the
    // bottom. Across the line the mark is centred: 16 against 12 gives 2.
    if (isVertical())
        thumb->setMargin(int((l.width() - m.width()) * 0.5 + 0.5), top, right, m_markOffset);
    else
        thumb->setMargin(m_markOffset, top, right, int((l.height() - m.height()) * 0.5 + 0.5));
    track->setPosUninited();
    thumb->setPosUninited();
    calcAndUpdateLayoutItemPosition();
}

bool Slider::toLayout(qoLinear::Point2& point) const
{
    if (!m_parentPosValid)
        return false;
    point = qoLinear::Point2(point.x - m_parentPos.x, point.y - m_parentPos.y);
    return true;
}

bool Slider::isPart(const WindowLayoutItem* item) const
{
    // Compares with the members and not with line() and mark(), so that a mere question never
    // makes a part.
    return item && (item == this || item == m_line.get() || item == m_mark.get());
}

WindowLayoutItem* Slider::hitMe(MouseEvent* event)
{
    if (!event)
        return nullptr;
    // A drag stays with the item it began on, wherever the pointer is. The press and the final
    // release are tested afresh, as are moves without a button.
    if (!event->isInitialPress() && !event->isFinalRelease() && event->isButtonDown())
        return m_hot;
    qoLinear::Point2 p = event->getLocalXY();
    if (!event->isLocalPosValid() && !toLayout(p))
        return nullptr;
    qo::Reference<WindowHitContext> ctx(new WindowHitContext(nullptr, int(p.x + 0.5), int(p.y + 0.5)));
    visit(ctx.get());
    return ctx->hitItem();
}

// Follows the pointer from part to part. A mark that loses it goes back to normal, one that gains
// it shows over or pressed. With no item the first call clears m_hot and still answers true, so
// the caller handles that one event; the next such call answers false.
bool Slider::handleHit(WindowLayoutItem* item, bool buttonDown)
{
    if (m_hot) {
        if (m_hot == item)
            return true;
        if (m_hot == m_mark.get())
            setMarkState(WindowLayoutItemRep::kNormal);
    }
    if (item) {
        if (!isPart(item))
            return false;
        m_hot = item;
        if (item == m_mark.get())
            setMarkState(buttonDown ? WindowLayoutItemRep::kPressed : WindowLayoutItemRep::kOver);
        return true;
    }
    if (!m_hot)
        return false;
    m_hot = nullptr;
    return true;
}

bool Slider::mapToTickPos(MouseEvent& event, int& tick)
{
    // A forwarded event is in the parent's space already; one of the window
    // is moved there.
    qoLinear::Point2 p = event.getLocalXY();
    if (!event.isLocalPosValid() && !toLayout(p))
        return false;
    double sx = 0, sy = 0, lx = 0, ly = 0;
    // The point is in the parent's space. Taking off the slider's place in its parent and the
    // line's place in the slider leaves it in the line's own space.
    if (!getPos(sx, sy) || !line()->getPos(lx, ly))
        return false;
    return mapToTickPos(int(std::lround(p.x - sx - lx)), int(std::lround(p.y - sy - ly)), tick);
}

bool Slider::mapToTickPos(int x, int y, int& tick)
{
    const int room = travel();
    if (m_maximum <= m_minimum || room <= 0) {
        tick = m_minimum;
        return true;
    }
    // Half the mark is taken off so that its middle, not its edge, comes under the pointer. With a
    // room of 190, a mark of 8 and 0 to 100, x = 99 gives 95 and so tick 50. A point beyond the
    // line's ends gives a tick outside the range, which the caller has to hold.
    const int q = (isVertical() ? y : x) - int(lengthAlong(*mark(), isVertical()) * 0.5);
    tick = m_minimum + int(double(m_maximum - m_minimum) / room * q + 0.5);
    return true;
}

bool Slider::onMouseEvent(MouseEvent& event)
{
    WindowLayoutItem* hit = hitMe(&event);
    // A release outside the slider still gets past this, because handleHit answers true while it
    // clears the hot item; the pressed signal is thus matched by its false.
    if (!handleHit(hit, event.isButtonDown()))
        return false;
    const bool onLine = hit && hit == m_line.get();
    if (event.isInitialPress())
        pressed.send(this, true);
    if (event.isFinalRelease()) {
        pressed.send(this, false);
        return true;
    }
    // A press on the mark or on the slider's own area only begins a drag. A press on the line goes
    // on and jumps, and so does each later event with the button down.
    if ((event.isInitialPress() && !onLine) || !event.isButtonDown())
        return true;
    int t = 0;
    // Read after the pressed signal, so a tick set by one of its listeners is not reported below
    // as the user's. It also keeps small moves silent: at tick 50 in steps of 10, a point mapped
    // to 53 is held to 50 again.
    const int before = m_tick;
    if (mapToTickPos(event, t) && t != m_tick) {
        m_dirty = true;
        m_tick = held(t);
    }
    // The mark is placed before the signal goes out, so listeners that ask for its offset get the
    // new one.
    update();
    if (m_tick != before)
        valueChanged.send(this, m_tick);
    return true;
}

bool Slider::onEnter()
{
    return false;
}

bool Slider::onLeave()
{
    return false;
}

bool Slider::onUpdate(WindowUpdateContext* ctx)
{
    // Must come before the slider itself is pushed: the top of the stack is still the parent here.
    m_parentPosValid = ctx->itemStack().getCurrentItemPositionOnRoot(m_parentPos);
    // A range or tick changed since: the mark is placed before it is drawn.
    if (m_dirty)
        update();
    // The scopes nest as the parts do, slider, line, mark, and are popped in reverse order on
    // every return. A part that refuses the visit keeps the ones inside it from being drawn.
    PathScope own(*ctx, this);
    if (!handleUpdateItem(ctx, this))
        return true;
    PathScope track(*ctx, line());
    if (!handleUpdateItem(ctx, line()))
        return true;
    PathScope thumb(*ctx, mark());
    handleUpdateItem(ctx, mark());
    return true;
}

bool Slider::handleUpdateItem(WindowUpdateContext* ctx, WindowLayoutItem* item)
{
    // Only a refused visit answers false. A part that is off the target, needs no redraw or has
    // nothing to paint with answers true, so its children still get their turn.
    if (!item->defaultVisit(ctx))
        return false;
    qoLinear::Point2 at;
    if (!ctx->itemStack().getCurrentItemPositionOnRoot(at))
        return true;
    const Rectangle frame = item->getFrame();
    const Rectangle area(at.x, at.y, frame.width(), frame.height());
    qo::vector<Rectangle> parts;
    if (area.x() + area.width() < 0 || area.y() + area.height() < 0 ||
        !TpPane::calcItemDrawRects(ctx, area, parts))
        return true;
    Image* target = ctx->image();
    WindowLayoutItemRep* rep = item->itemRep();
    if (!target || !rep)
        return true;
    // The pixels of the pane the slider is drawn into, whatever the canvas's.
    const float s = ctx->window() ? ctx->window()->scaleFactor() : 1.0f;
    auto pixels = [s](const Rectangle& r) { return Rectangle(r.x() * s, r.y() * s, r.width() * s, r.height() * s); };
    Image* image = rep->currentImage();
    if (Color* color = rep->currentColor()) {
        Rectangle fill = area;
        // A line of 16 without an image is painted as a stripe of 2 that starts 7 in from its
        // side; with an image the colour fills the whole area behind it.
        if (item == m_line.get() && !image)
            fill = isVertical() ? Rectangle(area.x() + (area.width() - 2) * 0.5, area.y(), 2, area.height())
                                : Rectangle(area.x(), area.y() + (area.height() - 2) * 0.5, area.width(), 2);
        qoUIImageUtil::fillColor(target, color, pixels(fill), false);
    }
    if (image && image->memImg()) {
        GenericLayoutItemRep* generic = GenericLayoutItemRep::asGenericLayoutItemRep(rep);
        if (generic && generic->isTiledImage())
            qoUIImageUtil::fillImage(target, image, pixels(area), 0, 0, false);
        else
            qoUIImageUtil::drawImage(target, image, int(std::lround(at.x * s)), int(std::lround(at.y * s)));
    }
    return true;
}

} // namespace qoUI
