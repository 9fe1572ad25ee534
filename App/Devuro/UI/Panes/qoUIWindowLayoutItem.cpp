/*
 * Stores an item's rectangle, margins, tooltip and switches, and sends messages when the tooltip
 * or the rectangle changes. Position and size each have a mark; getPos and getSize fail without
 * it, which is how the layout passes find what they still have to compute. The int setters go
 * through the double ones, so each call sends one message. Clearing a mark sends nothing and keeps
 * the old value, which getFrame still returns.
 */
#include "qoUIWindowLayoutItem.h"

#include "qoUIRound.h"

namespace qoUI {

WindowLayoutItem::WindowLayoutItem(const qoString::CString& name) : m_name(name)
{
}

WindowLayoutItem::~WindowLayoutItem() = default;

WindowLayoutItem* WindowLayoutItem::setVisible(bool visible)
{
    m_visible = visible;
    return this;
}

NativeCommonControl* WindowLayoutItem::native() const
{
    return m_rep ? m_rep->native() : nullptr;
}

WindowLayoutItem* WindowLayoutItem::setItemRep(WindowLayoutItemRep* rep)
{
    m_rep = rep;
    return this;
}

WindowLayoutItem* WindowLayoutItem::setTip(const qoString::IString& tip)
{
    if (tip != m_tip) {
        // Stored before the message goes out, so a receiver that reads tip() gets the new text.
        m_tip = tip;
        Message changed(this, Message::kTipChanged);
        sendMessage(changed);
    }
    return this;
}

WindowLayoutItem* WindowLayoutItem::setHitable(bool hitable)
{
    m_hitable = hitable;
    return this;
}

WindowLayoutItem* WindowLayoutItem::setSize(int width, int height)
{
    return setSize(double(width), double(height));
}

// The old size is not compared, so setting an equal size sends a message too.
WindowLayoutItem* WindowLayoutItem::setSize(double width, double height)
{
    m_size.set(width, height);
    m_sizeSet = true;
    frameChanged();
    return this;
}

WindowLayoutItem* WindowLayoutItem::setPos(int x, int y)
{
    return setPos(double(x), double(y));
}

WindowLayoutItem* WindowLayoutItem::setPos(double x, double y)
{
    m_pos = qoLinear::Point2(x, y);
    m_posSet = true;
    frameChanged();
    return this;
}

WindowLayoutItem* WindowLayoutItem::setFrame(const Rectangle& frame)
{
    m_pos = frame.getOrigin();
    m_size = frame.getSize();
    // Both values and marks are in place before the single message; calling setPos and setSize
    // instead would send two, the first with a half-changed frame.
    m_posSet = m_sizeSet = true;
    frameChanged();
    return this;
}

WindowLayoutItem* WindowLayoutItem::setPosUninited()
{
    m_posSet = false;
    return this;
}

WindowLayoutItem* WindowLayoutItem::setSizeUninited()
{
    m_sizeSet = false;
    return this;
}

bool WindowLayoutItem::getPos(double& x, double& y) const
{
    if (!m_posSet)
        return false;
    x = m_pos.x;
    y = m_pos.y;
    return true;
}

bool WindowLayoutItem::getPos(int& x, int& y) const
{
    if (!m_posSet)
        return false;
    // Only the returned numbers are rounded, halves away from zero (2.5 gives 3, -2.5 gives -3);
    // the stored position keeps its fraction for the layout passes.
    x = round(m_pos.x);
    y = round(m_pos.y);
    return true;
}

bool WindowLayoutItem::getSize(double& width, double& height) const
{
    if (!m_sizeSet)
        return false;
    width = m_size.x;
    height = m_size.y;
    return true;
}

bool WindowLayoutItem::getSize(int& width, int& height) const
{
    if (!m_sizeSet)
        return false;
    width = round(m_size.x);
    height = round(m_size.y);
    return true;
}

Rectangle WindowLayoutItem::getFrame() const
{
    return Rectangle(m_pos, m_size);
}

WindowLayoutItem* WindowLayoutItem::setMargin(int left, int top, int right, int bottom)
{
    m_margins[0] = left;
    m_margins[1] = top;
    m_margins[2] = right;
    m_margins[3] = bottom;
    return this;
}

void WindowLayoutItem::getMargin(int& left, int& top, int& right, int& bottom) const
{
    left = m_margins[0];
    top = m_margins[1];
    right = m_margins[2];
    bottom = m_margins[3];
}

void WindowLayoutItem::frameChanged()
{
    // The message is a local that ends with this call, so a receiver must not keep its address.
    Message changed(this, Message::kFrameChanged);
    sendMessage(changed);
}

} // namespace qoUI
