#pragma once

#include "TpVerticalResizablePane.h"

// A developer's empty pane that tries out the resizable pane with its
// floating and docked pictures.
class TpResizeTestPane : public TpVerticalResizablePane
{
public:
    TpResizeTestPane();
    ~TpResizeTestPane() override;

    // The pictures, 200 x 300.
    void onInit() override;
    bool getDefaultPosition(qoLinear::Point2& out) const override;
    void onActive(bool active) override;
    // 100 x 200.
    qoLinear::Tuple2 getRequestedMinSize() const override;
};
