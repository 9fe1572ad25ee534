#pragma once

#include "TpSelect.h"

// Tool 6: the classic lasso selection, "LassoTool", recorded as the "Lasso"
// action.  The outline follows the pen through the engine's point smoother,
// at most 16,382 points; a lifted lasso's region becomes the box of the
// pixels it actually selected.
class TpLassoSelect : public TpSelect
{
public:
    static constexpr unsigned kToolId = 6;
    static constexpr int kMaxLassoPoints = kMaxPoints - 2;

    using TpSelect::TpSelect;
    ~TpLassoSelect() override;

    unsigned getToolName() override { return kToolId; }
    const char* getToolNameString() const override { return "LassoTool"; }
    // The current layer's pixels the selection lets through, and where they lie.
    qo::Reference<ilSmartImage> getCurrentLayerSelectedImg(int& x, int& y);

    // Forgets the last point handed to the smoother, shared by every lasso.
    static void resetLastPoint();

protected:
    TpSelectActionBase* createAction() override;
    void AddPoint(float screenX, float screenY) override;
    void getMoveSelectionImage(qo::Reference<ilSmartImage>& image, int& x, int& y) override;
    const wchar_t* indicatorName() const override { return L"modeIndicator_lasso.png"; }
    int plainCursor() const override { return 5; }

private:
    void growRegion(float x, float y);
};
