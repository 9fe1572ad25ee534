/*
 * Answers the tools from the paint engine where it can, and otherwise with fixed values or by
 * doing nothing, until another object is installed. theOne() chooses between the two on each call,
 * so a reference kept across install() still reaches the earlier object. The layer questions start
 * from the engine's current layer, where a negative index means there is none. Some defaults call
 * other virtual methods, so overriding selectedLayers() also changes what the three canUse…
 * methods answer.
 */
#include "TpToolNeighbours.h"

#include "PaintManager.h"
#include "TpPanesLink.h"

namespace {

TpToolNeighbours* sInstalled = nullptr;

} // namespace

TpToolNeighbours::~TpToolNeighbours() = default;

TpToolNeighbours& TpToolNeighbours::theOne()
{
    static TpToolNeighbours defaults;
    return sInstalled ? *sInstalled : defaults;
}

void TpToolNeighbours::install(TpToolNeighbours* neighbours)
{
    sInstalled = neighbours;
}

bool TpToolNeighbours::brushPadHandleEvent(const TpPenEvent&)
{
    return false;
}

bool TpToolNeighbours::colorPadHandleEvent(const TpPenEvent&)
{
    return false;
}

bool TpToolNeighbours::brushPadPenMoveInAir(const TpPenEvent&)
{
    return false;
}

bool TpToolNeighbours::colorPadPenMoveInAir(const TpPenEvent&)
{
    return false;
}

float TpToolNeighbours::brushPadOpacity()
{
    // Stays 1 whatever setBrushPadOpacity() was given, since that default drops its value.
    return 1;
}

void TpToolNeighbours::setBrushPadOpacity(float) {}

void TpToolNeighbours::enableBrushPad(bool) {}

bool TpToolNeighbours::brushPadActivatingTool()
{
    return false;
}

bool TpToolNeighbours::isPenOverZavedu(int, int)
{
    return false;
}

int TpToolNeighbours::multiSelectedLayerCount()
{
    // Index 0 is a real layer, hence >= 0: an index of 0 or 5 gives 1, and -1 gives 0.
    return PaintCore.GetCurrentLayer(-2) >= 0 ? 1 : 0;
}

bool TpToolNeighbours::anySelectedLayerLocked()
{
    const int layer = PaintCore.GetCurrentLayer(-2);
    // The index test comes first, so the engine is not asked about a negative layer. A layer that
    // is itself unlocked still counts as locked when the child search finds a lock.
    return layer >= 0 && (PaintCore.isLayerLocked(layer, -2) || PaintCore.hasLockedChildLayer(layer, -2, true));
}

void TpToolNeighbours::selectedLayers(qo::vector<int>& layers)
{
    // Emptied before the lookup, so a caller's reused vector comes back empty when there is no
    // current layer, not with its old entries.
    layers.clear();
    const int layer = PaintCore.GetCurrentLayer(-2);
    if (layer >= 0)
        layers.push_back(layer);
}

bool TpToolNeighbours::canUseTransformTool()
{
    qo::vector<int> layers;
    selectedLayers(layers);
    // One layer failing either test refuses the tool for the whole selection.
    for (int layer : layers)
        if (!PaintCore.isLayerActive(layer, -2, nullptr) || PaintCore.isLayerLocked(layer, -2))
            return false;
    // An empty selection passes the loop untested, so it has to be refused here.
    return !layers.empty();
}

bool TpToolNeighbours::canUseDistortTool() { return canUseTransformTool(); }
bool TpToolNeighbours::canUseQuickTransformTool() { return canUseTransformTool(); }

void TpToolNeighbours::setLayerPaneUpdatesBlocked(bool block, bool update)
{
    TpPanesLink::theOne().setUpdatesBlocked(block, update);
}

void TpToolNeighbours::updateLayerPane(bool refreshAll) { TpPanesLink::theOne().updateLayerPane(refreshAll); }

void TpToolNeighbours::removeTextLayerAndMergeBelow()
{
    // The merge goes before the refresh, so that the pane is updated after the layers have
    // changed.
    PaintCore.MergeLayerWithBelow(PaintCore.GetLayerHandle(-2, -2, true));
    updateLayerPane(false);
}

void TpToolNeighbours::notifyBrushChanged(int) {}

void TpToolNeighbours::fakePenDown(const TpPenEvent&) {}

void TpToolNeighbours::fakePenUp(const TpPenEvent&) {}

void TpToolNeighbours::setCurrentToolIcon(ilVQMemoryImg*, ilVQMemoryImg*) {}

void TpToolNeighbours::beforeCaptureWarning() {}

void TpToolNeighbours::captureEmptyWarning() {}

void TpToolNeighbours::notifyCaptureChanged() {}

void TpToolNeighbours::setZaveduColor(const PaintColor&) {}
void TpToolNeighbours::pushEyeDropperButton(bool) {}
void TpToolNeighbours::popEyeDropperButton(bool) {}
void TpToolNeighbours::colorEditorPreviewColor(const PaintColor&) {}
void TpToolNeighbours::colorEditorRestorePreColor() {}

bool TpToolNeighbours::isColorPaletteVisible()
{
    return false;
}

void TpToolNeighbours::closeColorPalette() {}
void TpToolNeighbours::setColorPaletteStyle(int) {}
void TpToolNeighbours::setColorPaletteGradient(int, const ColorSequence&) {}

float TpToolNeighbours::colorPaletteOpacity()
{
    return 1;
}

// The handler is taken by value and destroyed on return, so it is never called.
void TpToolNeighbours::setColorPaletteGradientHandler(GradientEdited) {}

bool TpToolNeighbours::hideColorPalettePane()
{
    return false;
}

void TpToolNeighbours::showColorPaletteAt(float, float) {}

bool TpToolNeighbours::isPalettePickingBackground()
{
    return false;
}

void TpToolNeighbours::paletteTakeColor(const PaintColor&) {}
void TpToolNeighbours::finishPaletteBackgroundPick() {}
void TpToolNeighbours::colorPadPreviewColor(const PaintColor&, void*) {}
void TpToolNeighbours::setColorPadEnabled(bool) {}
void TpToolNeighbours::activeToolPaletteIcon(int, bool) {}
void TpToolNeighbours::magnifierShown() {}
// Leaves x and y unwritten, so a caller must check the result before reading them.
bool TpToolNeighbours::copiedImageOffset(ilVQMemoryImg*, int&, int&) { return false; }
void TpToolNeighbours::showMainWindow() {}
