#pragma once

#include <vector>

#include "LayerStackTransform.h"
#include "TpThreadedTaskWithProgress.h"

// Commits a layer transform to the listed layers of a stack; the dialog as
// for scaling, without a cancel button.
class TpThreadedTaskLayerTransform : public TpThreadedTaskWithProgress
{
public:
    // The indices (counted with children) and the transform are copied.
    TpThreadedTaskLayerTransform(int stack, int count, const int* indices, const LayerStackTransform& transform);

    void run(qoUtil::AsyncTaskProgress* progress) override;
    // Not localised.
    qoString::IString getTitle() const override;
    bool showUI(const TaskInfo& info) const override;
    bool enableCancelButton() const override { return false; }

private:
    int m_stack;
    std::vector<int> m_indices;
    LayerStackTransform m_transform;
};
