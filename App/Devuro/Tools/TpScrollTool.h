#pragma once

#include <memory>

#include "TpScrollBar.h"
#include "TpTool.h"

class TpPanZoomTool;
class TpScrollAction;
class TpScrollBarMessage;

// Tool 3: turns clicks on the canvas scroll bars into a recorded "Scroll"
// action, whose execution scrolls the view.  The tool manager starts it when
// it makes its tools, and it listens until the application shuts down.
class TpScrollTool : public TpTool
{
public:
    static constexpr unsigned kToolId = 3;

    TpScrollTool(TpDevuroToolManager* manager, TpPanZoomTool* panZoomTool);
    ~TpScrollTool() override;

    bool init() override;
    bool exit() override;
    unsigned getToolName() override { return kToolId; }
    const char* getToolNameString() const override { return "ScrollTool"; }

    // Messages of a part other than the arrows, the page areas and the knob
    // are not recorded.
    void OnScrollBar(const TpScrollBarMessage& message);
    // The scroll bars shown or hidden as the preference says.
    static void OnUpdateScrollBar();
    // What executing a scroll event does.
    void performScroll(TpScrollBar::Orientation orientation, TpScrollBar::HitPart hitPart, float value);

    TpScrollAction* action() const { return m_action.get(); }

private:
    // OnUpdateScrollBar for the signal, which disconnects by instance.
    void updateScrollBar();

    std::unique_ptr<TpScrollAction> m_action;
    bool m_connected = false;
};
