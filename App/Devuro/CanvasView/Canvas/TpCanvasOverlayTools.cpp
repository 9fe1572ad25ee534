/*
 * Gives the canvas frame neutral answers about the tools until an object with real ones is
 * installed. Callers go through theOne() on each use, so an install or removal takes effect at the
 * next call. The defaults make the frame follow its new-selection path, yet draw no tool outline.
 */
#include "TpCanvasOverlayTools.h"

TpCanvasOverlayTools* TpCanvasOverlayTools::sm_installed = nullptr;

TpCanvasOverlayTools::~TpCanvasOverlayTools() = default;

TpCanvasOverlayTools& TpCanvasOverlayTools::theOne()
{
    // The fallback is built once and shared. The installed object is not owned here, so whoever
    // installed it must install null or another one before destroying it.
    static TpCanvasOverlayTools absent;
    return sm_installed ? *sm_installed : absent;
}

void TpCanvasOverlayTools::install(TpCanvasOverlayTools* tools)
{
    sm_installed = tools;
}

bool TpCanvasOverlayTools::newSelectToolUsed()
{
    return true;
}

bool TpCanvasOverlayTools::isToolActive(int)
{
    return false;
}

bool TpCanvasOverlayTools::isCropRegionSelected(int)
{
    return false;
}

ilTile TpCanvasOverlayTools::cropScreenRegion(int, const ilTile&)
{
    return ilTile(0, 0, 0, 0, 0, 1);
}

std::vector<float> TpCanvasOverlayTools::cropOutline()
{
    return {};
}

bool TpCanvasOverlayTools::isSelecting(int)
{
    return false;
}

std::vector<float> TpCanvasOverlayTools::selectingOutline(int)
{
    return {};
}

bool TpCanvasOverlayTools::isTransformingTempLayer()
{
    return false;
}

std::vector<std::vector<float>> TpCanvasOverlayTools::transformBoundary()
{
    return {};
}

std::vector<TpCanvasOverlayTools::Curve> TpCanvasOverlayTools::perspectiveCurves()
{
    return {};
}

bool TpCanvasOverlayTools::isShapeExecuting()
{
    return false;
}

std::vector<float> TpCanvasOverlayTools::shapePoints(bool& closed)
{
    // Set even with no points, so the caller's flag is defined either way.
    closed = false;
    return {};
}

bool TpCanvasOverlayTools::isSymmetryShown()
{
    return false;
}

float TpCanvasOverlayTools::symmetryLineOpacity()
{
    return 1.0f;
}

std::vector<std::vector<float>> TpCanvasOverlayTools::symmetryLines()
{
    return {};
}
