/*
 * Connects the tool manager's two scroll-bar signals to this tool between init and exit. Accepted
 * messages go into one open action, which exit hands to the playback manager. In the other
 * direction, performScroll wraps its arguments as a message and passes it to the current
 * controller.
 */
#include "TpScrollTool.h"

#include "TpDevuroToolManager.h"
#include "TpRazereVivaController.h"
#include "TpScrollBarMessage.h"
#include "TpViewActions.h"
#include "qoPlaybackManager.h"

TpScrollTool::TpScrollTool(TpDevuroToolManager* manager, TpPanZoomTool*) : TpTool(manager, false) {}

TpScrollTool::~TpScrollTool() = default;

// May be called again without harm: m_connected keeps the callbacks from being added twice, and an
// action already open is kept.
bool TpScrollTool::init()
{
    TpDevuroToolManager* manager = devuroToolManager();
    if (manager && !m_connected) {
        manager->sigScrollBar.addCallback(
            new qoRTB::FunctionArgMember<const TpScrollBarMessage&, TpScrollTool>(this, &TpScrollTool::OnScrollBar),
            m_signalClient);
        manager->sigUpdateScrollBar.addCallback(new qoRTB::FunctionVoidMember<TpScrollTool>(this, &TpScrollTool::updateScrollBar),
                                                m_signalClient);
        m_connected = true;
    }
    if (!m_action)
        m_action = std::make_unique<TpScrollAction>(true);
    return true;
}

bool TpScrollTool::exit()
{
    if (TpDevuroToolManager* manager = devuroToolManager()) {
        manager->sigScrollBar.disconnectInstance(this);
        manager->sigUpdateScrollBar.disconnectInstance(this);
    }
    m_connected = false;
    // release gives the action away and leaves m_action null, so later messages are dropped until
    // init makes a new one.
    if (m_action)
        qoPlaybackManager::instance()->addAction(m_action.release(), false);
    return true;
}

void TpScrollTool::OnScrollBar(const TpScrollBarMessage& message)
{
    if (message.m_hitPart < TpScrollBar::kLineBack || message.m_hitPart > 6 || !m_action)
        return;
    m_action->scroll(message.m_orientation, message.m_hitPart, message.m_value);
}

void TpScrollTool::OnUpdateScrollBar()
{
    if (TpRazereVivaController* controller = TpRazereVivaController::currentRazereVivaController())
        controller->showScrollBarsIfOn();
}

void TpScrollTool::updateScrollBar() { OnUpdateScrollBar(); }

void TpScrollTool::performScroll(TpScrollBar::Orientation orientation, TpScrollBar::HitPart hitPart, float value)
{
    if (TpRazereVivaController* controller = TpRazereVivaController::currentRazereVivaController())
        controller->doScrollBar(TpScrollBarMessage(orientation, hitPart, value));
}
