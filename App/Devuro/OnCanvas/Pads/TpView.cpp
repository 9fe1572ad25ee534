/*
 * Gives each pen handler a default and keeps the state behind it: a press sets a flag, and a
 * release with the flag still set calls performClick. The defaults answer false, so a subclass
 * that wants an event for itself must override the handler. The visibility and opacity setters
 * store first and then call the notify hooks, which pass a change on.
 */
#include "TpView.h"

namespace {

// Disabled views show at this share of their opacity.
constexpr float kDisabledFactor = 0.3f;

} // namespace

TpView::TpView(const TpViewPoint& position, unsigned int id) : m_position(position), m_id(id) {}

TpView::~TpView() = default;

bool TpView::OnPenMoveInAir(const TpPenEvent&)
{
    return false;
}

bool TpView::OnPenDrag(const TpPenEvent&)
{
    return false;
}

bool TpView::OnPenDown(const TpPenEvent&)
{
    setPressed(true);
    return false;
}

bool TpView::OnPenUp(const TpPenEvent& event)
{
    // A drag that cleared the flag makes this release do nothing. The flag is still set while
    // performClick runs.
    if (pressed()) {
        performClick(event);
        setPressed(false);
    }
    return false;
}

bool TpView::onPenWheelChanged(const TpPenEvent&, int)
{
    return false;
}

void TpView::update()
{
    onDraw();
}

void TpView::layout(const TpViewPoint& position)
{
    m_position = position;
}

int TpView::getWidth()
{
    return -1;
}

int TpView::getHeight()
{
    return -1;
}

void TpView::setVisible(bool visible)
{
    // Compares shown with shown, not states: setVisible(true) on a view in kViewOver returns here
    // and leaves it in kViewOver.
    if (visible == this->visible())
        return;
    m_viewState = visible ? kViewNormal : kViewHidden;
    update();
    notifyVisibilityChanged(m_viewState);
}

void TpView::setOpacity(float opacity)
{
    m_opacity = opacity;
    notifyOpacityChanged(m_opacity * m_enableFactor);
}

bool TpView::enable(bool enabled)
{
    const bool previous = m_enabled;
    if (enabled != previous) {
        m_enabled = enabled;
        m_enableFactor = enabled ? 1.0f : kDisabledFactor;
        // m_opacity is left alone, so enabling restores it: 0.5 is reported as 0.15 while
        // disabled, then as 0.5 again.
        notifyOpacityChanged(m_enableFactor * m_opacity);
    }
    return previous;
}

void TpView::setPressed(bool pressed)
{
    if (pressed)
        m_flags |= kPressedFlag;
    else
        m_flags &= ~kPressedFlag;
}
