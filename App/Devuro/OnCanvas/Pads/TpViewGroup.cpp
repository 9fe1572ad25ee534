/*
 * Passes pen events to the owned children and falls back to the base view's own press and click
 * when a press hits none of them. The press stores the hit child in m_captured, and drags and the
 * release then go there without another hit test. Drawing runs the other way from hit testing: the
 * group first, then the children in the order they were added.
 */
#include "TpViewGroup.h"

TpViewGroup::TpViewGroup(const TpViewPoint& position, unsigned int id) : TpView(position, id) {}

TpViewGroup::~TpViewGroup() = default;

void TpViewGroup::addChildView(std::unique_ptr<TpView> child)
{
    child->setParent(this);
    m_children.push_back(std::move(child));
}

TpView* TpViewGroup::onChildrenHitTest(const TpPenEvent& event)
{
    for (auto child = m_children.rbegin(); child != m_children.rend(); ++child)
        if ((*child)->onHitTest(event))
            return child->get();
    return nullptr;
}

bool TpViewGroup::OnPenMoveInAir(const TpPenEvent& event)
{
    for (auto child = m_children.rbegin(); child != m_children.rend(); ++child)
        if ((*child)->OnPenMoveInAir(event))
            return true;
    return false;
}

bool TpViewGroup::OnPenDrag(const TpPenEvent& event)
{
    return m_captured ? m_captured->OnPenDrag(event) : false;
}

bool TpViewGroup::OnPenDown(const TpPenEvent& event)
{
    m_captured = onChildrenHitTest(event);
    if (m_captured)
        return m_captured->OnPenDown(event);
    return TpView::OnPenDown(event);
}

bool TpViewGroup::OnPenUp(const TpPenEvent& event)
{
    if (!m_captured)
        return TpView::OnPenUp(event);
    TpView* captured = m_captured;
    // Cleared before the child's handler runs, so the capture is already over during a click; the
    // local pointer still reaches the child.
    m_captured = nullptr;
    return captured->OnPenUp(event);
}

void TpViewGroup::OnResolutionChanged()
{
    for (auto& child : m_children)
        child->OnResolutionChanged();
}

void TpViewGroup::update()
{
    onDraw();
    for (auto& child : m_children)
        child->update();
}

void TpViewGroup::layout(const TpViewPoint& position)
{
    const TpViewPoint old = getPos();
    for (auto& child : m_children) {
        const TpViewPoint at = child->getPos();
        // The base layout must come after this loop, or the shift would be zero. A group going
        // from (10, 10) to (15, 30) takes a child at (12, 14) to (17, 34).
        child->layout(TpViewPoint(at.x + position.x - old.x, at.y + position.y - old.y));
    }
    TpView::layout(position);
}

void TpViewGroup::notifyVisibilityChanged(int)
{
    // Showing the group also shows children that had been hidden one by one.
    for (auto& child : m_children)
        child->setVisible(visible());
}
