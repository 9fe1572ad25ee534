#pragma once

#include <memory>
#include <vector>

#include "TpView.h"

// A view that owns child views and hands pen events to them, the last added
// first; the child that took a press receives the drags and the release of
// that press.  Main thread only.
class TpViewGroup : public TpView
{
public:
    TpViewGroup(const TpViewPoint& position, unsigned int id);
    ~TpViewGroup() override;

    // The group owns the child from now on.
    void addChildView(std::unique_ptr<TpView> child);
    // The last added child hit by the event, else null.
    TpView* onChildrenHitTest(const TpPenEvent& event);
    const std::vector<std::unique_ptr<TpView>>& children() const { return m_children; }

    bool OnPenMoveInAir(const TpPenEvent& event) override;
    bool OnPenDrag(const TpPenEvent& event) override;
    bool OnPenDown(const TpPenEvent& event) override;
    bool OnPenUp(const TpPenEvent& event) override;
    void OnResolutionChanged() override;
    void update() override;
    // Children move with the group.
    void layout(const TpViewPoint& position) override;
    void notifyVisibilityChanged(int state) override;

private:
    std::vector<std::unique_ptr<TpView>> m_children;
    TpView* m_captured = nullptr;
};
