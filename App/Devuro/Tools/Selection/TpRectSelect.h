#pragma once

#include "TpSelect.h"

// Tool 2: the classic rectangle selection, "SelectTool", recorded as the
// "Select" action.  The outline is the rectangle from the pen-down corner
// to the pen; its pixels are lifted as they lie in the region.
class TpRectSelect : public TpSelect
{
public:
    static constexpr unsigned kToolId = 2;

    using TpSelect::TpSelect;
    ~TpRectSelect() override;

    unsigned getToolName() override { return kToolId; }
    const char* getToolNameString() const override { return "SelectTool"; }
    // The selected region's pixels of the current layer, at (0, 0); empty
    // when no region is selected.
    qo::Reference<ilSmartImage> getCurrentLayerSelectedImg();

protected:
    TpSelectActionBase* createAction() override;
    void AddPoint(float screenX, float screenY) override;
    void getMoveSelectionImage(qo::Reference<ilSmartImage>& image, int& x, int& y) override;
    const wchar_t* indicatorName() const override { return L"modeIndicator_select.png"; }
    int plainCursor() const override { return 2; }
};
