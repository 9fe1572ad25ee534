#pragma once

#include "TpViewNeighbours.h"

// Stands in for the canvas view controller, the tool manager, the panes and
// the current document while a test lives: answers as set, counts the
// notices and refreshes, and is installed for its lifetime.
class StandInViewNeighbours : public TpViewNeighbours
{
public:
    StandInViewNeighbours();
    ~StandInViewNeighbours() override;

    bool isLayerStackBusy() const override { return m_busy; }
    float viewScale() const override { return m_viewScale; }
    void onCurrentLayerChanged() override { ++m_currentLayerNotices; }
    void updateLayerPaneThumbnail() override { ++m_layerPaneRefreshes; }
    void updateTimelineThumbnail() override { ++m_timelineRefreshes; }
    bool isPlayingFlipbook() const override { return m_playing; }
    int currentDocumentLayerStack() const override { return m_documentStack; }

    bool m_busy = false;
    float m_viewScale = 1.0f;
    bool m_playing = false;
    int m_documentStack = -2;
    int m_currentLayerNotices = 0;
    int m_layerPaneRefreshes = 0;
    int m_timelineRefreshes = 0;
};
