#pragma once

#include "PanesPort.h"

class TpServiceRegistry;

// The shell's panes port over the built panes: the timeline's calls go to
// its controller, the tool bar's to TpToolBarAnswers.  The calls of panes not built here keep the port's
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

    void onToolChanged(int tool, bool active) override;

    // The layer pane's calls go to its controller (TpPanesAdapterLayerPane.cpp).
    bool hasLayerPane() override;
    bool handleMenuSelection(int id, bool flag) override;
    void addLayer(bool flag) override;
    void addLayerGroup() override;
    void mergeLayerWithBelow() override;
    void updateLayerPane(bool flag) override;
    void selectLowerLayer() override;
    void selectUpperLayer() override;
    bool canAddLayer() override;
    bool canAddLayerGroup() override;
    bool canAddTextLayer() override;
    bool canLockOrUnLockLayers() override;
    bool canUngroup() override;
    bool canMergeGroup() override;
    bool canDeleteLayer() override;
    bool canMergeLayerWithBelow() override;
    bool canMergeAll() override;
    bool canEditTextLayer() override;
    bool isSelectedLayerAllLocked() override;
    bool isSelectedLayersHaveGroup() override;
    bool isFlipbookMode() override;
    bool isMultiLayerSelected() override;
    bool isCurrentLayerIsGroup() override;
    std::vector<int> getMultiSelectedLayer() override;
    bool canUseTransformTool() override;
    bool selectedLayersHaveLockLayer() override;
    void removeTextLayerAndMergeBelow() override;
    void updateLayerPaneThumbnail() override;
};

// The layer pane's controller made, following the documents the canvas
// shows.
void registerLayerPaneAnswers();

// Installs the adapter, gives the pane manager the timeline pane and the
// tool bar and makes their controllers, which follow the documents the
// canvas shows from then on; the program calls it among
// its registrations.
void registerPanesAdapters(TpServiceRegistry& registry);
