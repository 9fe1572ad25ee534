#pragma once

#include "TpThreadedTaskWithProgress.h"

// Scales every layer of the canvas; the dialog for two layers or more from
// w/4000 × h/4000 × n ≥ 1 on, without a cancel button.
class TpThreadedTaskScaleCanvas : public TpThreadedTaskWithProgress
{
public:
    // The work: every layer of the stack scaled about the canvas centre.
    using Work = void (*)(float scaleX, float scaleY, int stack, qoUtil::AsyncTaskProgress* progress);

    // filter: the stack whose layers the work scales (-2: the current one).
    TpThreadedTaskScaleCanvas(float scaleX, float scaleY, int filter);

    // The installed work; nothing is scaled without one.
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
    // The canvas commands install the scaling of the layers, which lives
    // with them (documents do not depend on the commands).
    static void setWork(Work work);

private:
    float m_scaleX;
    float m_scaleY;
    int m_filter;
};
