#pragma once

#include "TpImageColorController.h"

class TpCocoaImageColorDialog;

// The colour adjustment over its Qt dialog, which lives while doModal runs;
// without it the set operations do nothing and the values read 0.
class TpMacImageColorController : public TpImageColorController
{
public:
    explicit TpMacImageColorController(eColorAdjustType kind) : TpImageColorController(kind) {}
    ~TpMacImageColorController() override;

    bool doModal(TpDevuroWindowController* window) override;

    void setRange(Item item, int low, int high) override;
    void setValue(Item item, int value) override;
    float getValue(Item item) override;
    bool inPreview() override;
    bool applyHueToGray() override;
    bool showAllLayers() override;

    // For the tests: the dialog while it runs.
    TpCocoaImageColorDialog* dialog() const { return m_dialog; }

private:
    TpCocoaImageColorDialog* m_dialog = nullptr; // the one doModal owns
};
