#pragma once

#include <set>
#include <string>
#include <vector>

#include "TpViewActionNeighbours.h"

// The tools, brush windows, colour editors and panes as the view and brush
// actions see them, scripted by the test.  Each call is logged as its name
// and arguments; the pen steps also log whether the playback manager's
// gesture is in progress ("panZoomDrag 5 6 gesture 1").  Installed while it
// lives.
class StandInViewActionNeighbours : public TpViewActionNeighbours
{
public:
    StandInViewActionNeighbours();
    ~StandInViewActionNeighbours() override;

    std::vector<std::string> m_log;
    int m_captureMode = 0;
    bool m_hasBrushTool = true;
    std::set<int> m_visibleEditors;

    void panZoomBegin(TpPanZoomAction& action) override;
    void panZoomFinish() override;
    void panZoomDown(float x, float y) override;
    void panZoomDrag(float x, float y) override;
    void panZoomUp(float x, float y) override;
    void performScroll(int orientation, int hitPart, float position) override;
    void brushResizeStart(float x, float y) override;
    void brushResizeDown(float x, float y) override;
    void brushResizeDrag(float x, float y) override;
    void brushResizeUp(float x, float y) override;
    bool hasBrushTool() override { return m_hasBrushTool; }
    int captureMode() override { return m_captureMode; }
    void showCaptureWarning() override;
    void setAndEnqueueBrush(unsigned int id) override;
    void toggleBrush() override;
    void doFlip() override;
    void doUnflip() override;
    void setBrushColor(const PaintColor& colour) override;
    void setLastNonEraser() override;
    void setBrushColorJitter(float hue, float saturation, float lightness) override;
    void notifyBrushChanged(int flags) override;
    void resetPenPressureController() override;
    void reportBrushEvent(unsigned int id) override;
    void setPaintColor(const PaintColor& colour) override;
    void notifyColorChanged(const PaintColor& colour, void* originator) override;
    void notifyColorEditors(const PaintColor& colour, void* originator) override;
    void notifyColorJittersChanged(float hue, float saturation, float lightness, void* originator) override;
    void setShowRandomSymbol(bool show) override;
    bool isEditorVisible(int which) override { return m_visibleEditors.count(which) > 0; }
    void showEditor(int which) override;
    void hideEditor(int which) override;

private:
    void step(const char* name, float x, float y);
    void add(const char* name, std::initializer_list<double> values);
};
