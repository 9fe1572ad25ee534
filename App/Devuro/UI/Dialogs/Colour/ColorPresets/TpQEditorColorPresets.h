#pragma once

#include "TpColorPresets.h"

// The colour editor's swatches: 21 built-in colours that grow by one for each
// colour the user drops on the swatch area, up to kMaxFlatColors.  It also
// carries the nine gradients of the palette store, kept in its file and shown
// nowhere.  A reset leaves only the built-in colours.
class TpQEditorColorPresets : public TpColorPresets
{
public:
    // A bound on what a crafted file can make the swatch area build.
    static constexpr int kMaxFlatColors = 1000;

    // The editor's store, built on first use and kept until exit.
    static TpQEditorColorPresets* theOne();

    TpQEditorColorPresets();

    // A new swatch whose default is its own colour; false at the bound.
    bool addFlatColor(const PaintColor& colour);
    // The index one past the last appends, as addFlatColor.
    bool setFlatColor(int index, const PaintColor& colour) override;

protected:
    void initFlatColors() override;
    void resetFlatColors() override;
};
