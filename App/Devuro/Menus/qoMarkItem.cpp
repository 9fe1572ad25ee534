/*
 * Works out where an item of a radial menu lies and keeps its state. The stored position marks the
 * inner edge; getCenter() moves outwards from it, getBounds() spreads the size around that centre,
 * and left(), bottom() and contains() read those bounds. draw() and drawShadow() forward to the
 * Self methods that subclasses fill in.
 */
#include "qoMarkItem.h"

#include "qoMarkRender.h"

qoMarkItem::qoMarkItem(const qoString::IString& name, const qoString::IString& tooltip, int command,
                       const qoMarkPosition& position, void* userData)
    : m_name(name), m_tooltip(tooltip), m_position(position), m_userData(userData), m_command(command)
{
}

qoMarkItem::~qoMarkItem() = default;

void qoMarkItem::setTooltip(const qoString::IString& tooltip)
{
    m_tooltip = tooltip;
}

qoMarkPosition qoMarkItem::getCenter() const
{
    const float outwards = width() * (m_inTightPosition ? 0.2f : 0.5f);
    qoMarkPosition center;
    // With distance 36 and width 40 the centre lies at 36 + 20 = 56, or at 36 + 8 = 44 in tight
    // position.
    center.setRadial(m_position.angle(), m_position.distance() + outwards);
    return center;
}

void qoMarkItem::draw(qoMarkRender& render, bool showTooltip, float x, float y)
{
    drawSelf(render, showTooltip, x, y);
}

void qoMarkItem::drawShadow(qoMarkRender& render, bool showTooltip, float x, float y)
{
    drawShadowSelf(render, showTooltip, x, y);
}

void qoMarkItem::drawGestureSelection(float, float, qoMarkRender&) {}

void qoMarkItem::drawShadowSelf(qoMarkRender&, bool, float, float) {}

void qoMarkItem::getBounds(float& top, float& left, float& bottom, float& right) const
{
    float cx = 0.0f;
    float cy = 0.0f;
    getCenter().getPosition(cx, cy);
    const float halfWidth = width() * 0.5f;
    const float halfHeight = height() * 0.5f;
    // y grows upwards, so top is the larger value; contains() depends on this.
    top = cy + halfHeight;
    left = cx - halfWidth;
    bottom = cy - halfHeight;
    right = cx + halfWidth;
}

float qoMarkItem::left() const
{
    float top, left, bottom, right;
    getBounds(top, left, bottom, right);
    return left;
}

float qoMarkItem::bottom() const
{
    float top, left, bottom, right;
    getBounds(top, left, bottom, right);
    return bottom;
}

bool qoMarkItem::contains(float x, float y) const
{
    float top, left, bottom, right;
    getBounds(top, left, bottom, right);
    return left <= x && x <= right && bottom <= y && y <= top;
}

void qoMarkItem::setSelectionState(int state)
{
    // The range check must come before the cast to ItemState. Setting the same state again leaves
    // the dirty flag as it was.
    if (state < Normal || state > Selected || state == m_state)
        return;
    m_state = static_cast<ItemState>(state);
    m_dirty = true;
}
