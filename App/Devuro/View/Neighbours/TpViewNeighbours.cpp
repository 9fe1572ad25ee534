/*
 * Keeps one process-wide pointer to the installed neighbours, without owning it, and answers with
 * fixed defaults when it is null. Callers go through theOne() each time, so a later install()
 * takes effect at their next call.
 */
#include "TpViewNeighbours.h"

TpViewNeighbours* TpViewNeighbours::sm_installed = nullptr;

TpViewNeighbours::~TpViewNeighbours() = default;

TpViewNeighbours& TpViewNeighbours::theOne()
{
    static TpViewNeighbours absent;
    return sm_installed ? *sm_installed : absent;
}

void TpViewNeighbours::install(TpViewNeighbours* neighbours)
{
    sm_installed = neighbours;
}

bool TpViewNeighbours::isLayerStackBusy() const
{
    return false;
}

float TpViewNeighbours::viewScale() const
{
    return 1.0f;
}

void TpViewNeighbours::onCurrentLayerChanged() {}

void TpViewNeighbours::updateLayerPaneThumbnail() {}

void TpViewNeighbours::updateTimelineThumbnail() {}

bool TpViewNeighbours::isPlayingFlipbook() const
{
    return false;
}

int TpViewNeighbours::currentDocumentLayerStack() const
{
    return -2;
}
