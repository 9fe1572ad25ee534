/*
 * Passes the shell's pane calls on to the one timeline controller. Visibility calls are filtered
 * by pane: for any other pane, isVisible answers false and show and hide do nothing.
 * registerPanesAdapters installs this adapter as the port, registers the timeline pane and then
 * makes the controller, in that order.
 */
#include "TpPanesAdapter.h"

#include "TpServiceRegistry.h"
#include "TpTimelinePanel.h"
#include "TpTimelinePanelController.h"

namespace {

// The first call makes the controller, so it must not come before the timeline pane is registered.
TpTimelinePanelController& timeline() { return *TpTimelinePanelController::instance(); }

} // namespace

bool TpPanesAdapter::isVisible(Pane pane) { return pane == kTimeline ? timeline().isVisible() : false; }

void TpPanesAdapter::show(Pane pane)
{
    if (pane == kTimeline)
        timeline().show();
}

void TpPanesAdapter::hide(Pane pane)
{
    if (pane == kTimeline)
        timeline().hide();
}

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
    // The pane first: the controller takes it as it is made.
    TpTimelinePanel::registerPane();
    // Called only for its effect: the controller exists from here on, not just from the first pane
    // command.
    timeline();
    registerLayerPaneAnswers();
}
