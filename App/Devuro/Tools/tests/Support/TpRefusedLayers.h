#pragma once

#include <vector>

#include "TpToolNeighbours.h"

// The layers the brush may not paint on, each made current on a stack in its
// own way: hidden, locked, text, group, and two layers selected in the pane
// (which the test answers through TpTwoSelectedLayers).
struct TpRefusedLayerCase
{
    const char* name;
    void (*make)(int stack);
    bool twoSelected;
};
const std::vector<TpRefusedLayerCase>& tpRefusedLayerCases();

// The layer pane with two layers selected.
class TpTwoSelectedLayers : public TpToolNeighbours
{
public:
    int multiSelectedLayerCount() override { return 2; }
};
