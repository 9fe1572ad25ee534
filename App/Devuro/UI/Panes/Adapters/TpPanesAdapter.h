#pragma once

#include "PanesPort.h"

class TpServiceRegistry;

// The shell's panes port over the built panes: the timeline's calls go to
// its controller.  The calls of panes not built here keep the port's
// answers.
class TpPanesAdapter : public PanesPort
{
public:
    bool isVisible(Pane pane) override;
    void show(Pane pane) override;
    void hide(Pane pane) override;

    void onGotoPreviousFrame() override;
    void onGotoNextFrame() override;
    void addKeyFrameAtNext() override;
    void gotoPreviousKeyFrame() override;
    void gotoNextKeyFrame() override;
    void onPlayback() override;
    bool isTimelinePlaying() override;
    void stopTimelinePlayback() override;
    void reloadTimeline() override;
    void updateTimelineThumbnail() override;
};

// Installs the adapter, gives the pane manager the timeline pane and makes
// the timeline's controller, which follows the documents the canvas shows
// from then on; the program calls it among
// its registrations.
void registerPanesAdapters(TpServiceRegistry& registry);
