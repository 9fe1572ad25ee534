#pragma once

#include "TpPaneNineSliceRep.h"

// A nine-slice rep sized for a Qt widget rather than a pane item: its
// images are stretched to the size given in points, doubled at high density.
class TpQNineSliceRep : public TpPaneNineSliceRep
{
public:
    using TpPaneNineSliceRep::TpPaneNineSliceRep;
    ~TpQNineSliceRep() override;

    // A new size marks the rep dirty; the same size changes nothing.
    void update(int width, int height);
    void update(const qoUI::WindowLayoutItem* item) override;
    // Forgets the size and the images.
    void reset() override;
};
