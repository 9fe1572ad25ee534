/*
 * Routes the shell's pane requests to the controller behind each pane. Showing, hiding and
 * visibility are sorted by pane, while frame and playback commands go straight to the timeline.
 * The adapter holds no state: each call fetches the controller's single instance. Registration at
 * the end installs the port and the documents' link, then sets up each pane with its controller.
 */
#include "TpPanesAdapter.h"

#include "TpLayerPane.h"
#include "TpLayerPaneController.h"
#include "TpLayerPaneLink.h"
#include "TpPanesLink.h"
#include "TpServiceRegistry.h"
#include "TpTimelinePanel.h"
#include "TpTimelinePanelController.h"
#include "TpToolBarAnswers.h"
#include "TpToolOptionsAnswers.h"

namespace {

// The instance is dereferenced unchecked, so it must exist or be made by this call; registration
// relies on that to create it.
TpTimelinePanelController& timeline() { return *TpTimelinePanelController::instance(); }

// The documents' and undo steps' one way to the panes: the layer pane's
// calls, and the tool bar's undo buttons.
class PanesLink : public TpLayerPaneLink
{
public:
    void updateToolPaneUndoConnection() override { TpToolBarAnswers::updateUndoConnection(); }
};

} // namespace

// The first owner to claim the pane answers, and a pane nobody claims counts as hidden.
bool TpPanesAdapter::isVisible(Pane pane)
{
    if (TpToolBarAnswers::answers(pane))
        return TpToolBarAnswers::isVisible(pane);
    if (TpToolOptionsAnswers::answers(pane))
        return TpToolOptionsAnswers::isVisible(pane);
    if (pane == kLayerPane)
        return TpLayerPaneController::instance()->isVisible();
    return pane == kTimeline ? timeline().isVisible() : false;
}

void TpPanesAdapter::show(Pane pane)
{
    if (TpToolBarAnswers::answers(pane))
        TpToolBarAnswers::show(pane);
    // Needs no check here, since the options side ignores panes that are not its own. A pane
    // matches one owner at most, so running on through the tests shows it only once.
    TpToolOptionsAnswers::show(pane);
    if (pane == kTimeline)
        timeline().show();
    if (pane == kLayerPane)
        TpLayerPaneController::instance()->show();
}

void TpPanesAdapter::hide(Pane pane)
{
    if (TpToolBarAnswers::answers(pane))
        TpToolBarAnswers::hide(pane);
    TpToolOptionsAnswers::hide(pane);
    if (pane == kTimeline)
        timeline().hide();
    if (pane == kLayerPane)
        TpLayerPaneController::instance()->hide();
}

void TpPanesAdapter::onToolChanged(int tool, bool active) { TpToolBarAnswers::onToolChanged(tool, active); }

void TpPanesAdapter::onGotoPreviousFrame() { timeline().onGotoPreviousFrame(); }
void TpPanesAdapter::onGotoNextFrame() { timeline().onGotoNextFrame(); }
void TpPanesAdapter::addKeyFrameAtNext() { timeline().addKeyFrameAtNext(); }
void TpPanesAdapter::gotoPreviousKeyFrame() { timeline().gotoPreviousKeyFrame(); }
void TpPanesAdapter::gotoNextKeyFrame() { timeline().gotoNextKeyFrame(); }
void TpPanesAdapter::onPlayback() { timeline().onPlayback(); }
bool TpPanesAdapter::isTimelinePlaying() { return timeline().isPlaying(); }
void TpPanesAdapter::stopTimelinePlayback() { timeline().stopPlayback(); }
void TpPanesAdapter::updateTimelineThumbnail() { timeline().updateThumbnail(); }

void TpPanesAdapter::reloadTimeline() { timeline().reload(); }

void registerPanesAdapters(TpServiceRegistry& registry)
{
    registry.install<PanesPort>(std::make_unique<TpPanesAdapter>());
    // Static because the link is installed by address and is used long after this function
    // returns.
    static PanesLink link;
    TpPanesLink::install(&link);
    // The pane first: the controller takes it as it is made.
    TpTimelinePanel::registerPane();
    // Called only to make the controller.
    timeline();
    TpToolBarAnswers::registerPanes();
    TpToolOptionsAnswers::registerPanes();
    // Here the controller is made before the pane is registered; the pane itself is not created
    // until it is first shown.
    registerLayerPaneAnswers();
    TpLayerPane::registerPane();
}
