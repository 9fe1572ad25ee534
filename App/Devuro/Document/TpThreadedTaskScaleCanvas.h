#pragma once

#include "TpThreadedTaskWithProgress.h"

// Scales every layer of the canvas; the dialog for two layers or more from
// w/4000 × h/4000 × n ≥ 1 on, without a cancel button.
class TpThreadedTaskScaleCanvas : public TpThreadedTaskWithProgress
{
public:
    TpThreadedTaskScaleCanvas(float scaleX, float scaleY, int filter);

    // Stand-in: the body is the scale command's scaling of the layers
    // (TpScaleCanvasCommand::scaleLayers), not built yet; until then nothing is scaled.
    void run(qoUtil::AsyncTaskProgress* progress) override;
    qoString::IString getTitle() const override;
    bool showUI(const TaskInfo& info) const override;
    bool enableCancelButton() const override { return false; }

    float scaleX() const { return m_scaleX; }
    float scaleY() const { return m_scaleY; }
    int filter() const { return m_filter; }

    // Two layers or more, and w/4000 × h/4000 × n ≥ 1: the rule of the
    // canvas-wide tasks.
    static bool showUIForLayers(const TaskInfo& info);

private:
    float m_scaleX;
    float m_scaleY;
    int m_filter;
};
