#pragma once

#include <vector>

#include "TpServiceRegistry.h"

// The shell's calls into the panes: the layer pane
// (TpLayerPaneController::instance()), the animation timeline
// (TpTimelinePanelController::instance()) and the tool bar
// (TpToolPaneController::instance()), and the tool options panel.  Without the
// pane a call does nothing and a question answers false.
class PanesPort : public TpPort
{
public:
    enum Pane { kToolPane, kLayerPane, kTimeline, kToolOptions };

    virtual bool isVisible(Pane pane);
    virtual void show(Pane pane);
    virtual void hide(Pane pane);

    // ---- the layer pane ----------------------------------------------------
    virtual bool hasLayerPane();
    // Runs a layer command by its id; false for an id it does not know.
    virtual bool handleMenuSelection(int id, bool flag);
    virtual void addLayer(bool flag);
    virtual void addLayerGroup();
    virtual void mergeLayerWithBelow();
    virtual void updateLayerPane(bool flag);
    virtual void selectLowerLayer();
    virtual void selectUpperLayer();
    virtual bool canAddLayer();
    virtual bool canAddLayerGroup();
    virtual bool canAddTextLayer();
    virtual bool canLockOrUnLockLayers();
    virtual bool canUngroup();
    virtual bool canMergeGroup();
    virtual bool canDeleteLayer();
    virtual bool canMergeLayerWithBelow();
    virtual bool canMergeAll();
    virtual bool canEditTextLayer();
    virtual bool isSelectedLayerAllLocked();
    virtual bool isSelectedLayersHaveGroup();
    // Set while the current document is a flipbook.
    virtual bool isFlipbookMode();
    virtual bool isMultiLayerSelected();
    virtual bool isCurrentLayerIsGroup();
    // The indices of the selected layers.
    virtual std::vector<int> getMultiSelectedLayer();
    // Whether the transform tool may work on the selected layers.
    virtual bool canUseTransformTool();
    // Whether a selected layer, or one inside a selected group, is locked.
    virtual bool selectedLayersHaveLockLayer();
    // The current layer, when a text layer, merges into the one below.
    virtual void removeTextLayerAndMergeBelow();
    // The engine's layer images changed: the rows' thumbnails follow.
    virtual void updateLayerPaneThumbnail();

    // ---- the timeline ------------------------------------------------------
    virtual void onGotoPreviousFrame();
    virtual void onGotoNextFrame();
    virtual void addKeyFrameAtNext();
    virtual void gotoPreviousKeyFrame();
    virtual void gotoNextKeyFrame();
    // Plays or stops the flipbook.
    virtual void onPlayback();
    // Whether the flipbook plays back, and stopping it.
    virtual bool isTimelinePlaying();
    virtual void stopTimelinePlayback();
    // After frames were imported: the timeline reads every part of its
    // content again, follows the flipbook's frame selection and redraws.
    virtual void reloadTimeline();
    // The canvas was drawn on: the timeline reads the thumbnail of the key
    // frame being drawn on again.
    virtual void updateTimelineThumbnail();

    // ---- the tool bar ------------------------------------------------------
    // onToolChanged(tool, flag): shows the tool as chosen.
    virtual void onToolChanged(int tool, bool flag);
};
