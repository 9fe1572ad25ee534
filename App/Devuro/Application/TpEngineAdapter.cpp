/*
 * Answers questions about layers, selection, strokes and symmetry by forwarding them to the global
 * PaintCore and the mask image manager. The methods use no member data: they ask the engine afresh
 * at the time of the call, so a result kept by the caller can go stale. registerEngineAdapters
 * installs one adapter under EnginePort, which has to happen before the registry can hand out that
 * port.
 */
#include "TpEngineAdapter.h"

#include "MaskImage.h"
#include "MaskImageManager.h"
#include "PCoreMemMgr.h"
#include "PaintManager.h"
#include "Symmetry.h"
#include "TpServiceRegistry.h"
#include "ilSmartImage.h"
#include "ilZUZImage.h"

void TpEngineAdapter::UpdateImagePlaneBits(bool below, bool above, int stack, bool whole)
{
    PaintCore.UpdateImagePlaneBits(below, above, stack, whole);
}

bool TpEngineAdapter::isLayerActive(int layer, int stack)
{
    return PaintCore.isLayerActive(layer, stack, nullptr);
}

bool TpEngineAdapter::isLayerLocked(int layer, int stack)
{
    return PaintCore.isLayerLocked(layer, stack);
}

bool TpEngineAdapter::isTextLayer(int layer, int stack)
{
    return PaintCore.isTextLayer(layer, stack);
}

int TpEngineAdapter::GetCurrentLayer(int stack)
{
    return PaintCore.GetCurrentLayer(stack);
}

void* TpEngineAdapter::GetLayerHandle(int layer, int stack, bool withChildren)
{
    return PaintCore.GetLayerHandle(layer, stack, withChildren);
}

bool TpEngineAdapter::IsLayerGroup(void* handle, int stack)
{
    return PaintCore.IsLayerGroup(handle, stack);
}

bool TpEngineAdapter::GetSelMaskImage(int stack, int& width, int& height, int& depth)
{
    ilImage* mask = PaintCore.GetSelMaskImage(stack);
    // Zeroed ahead of the null test, so a caller that ignores a false result reads 0, not leftover
    // values.
    width = height = depth = 0;
    if (!mask)
        return false;
    // The engine keeps the mask in a paged image, whose bounds are its
    // coverage; any other image covers its whole size.
    ilZUZImage* paged = dynamic_cast<ilZUZImage*>(mask);
    const ilSize size = mask->getSize();
    // An unpaged 800 by 600 by 1 mask gives width 800, height 600, depth 1.
    const ilTile bounds = paged ? paged->getBounds() : ilTile(0, 0, 0, size.x, size.y, size.z);
    width = bounds.nx;
    height = bounds.ny;
    depth = bounds.nz;
    return true;
}

bool TpEngineAdapter::InOperation()
{
    return PaintCore.InOperation();
}

bool TpEngineAdapter::InBrushStroke()
{
    return PaintCore.InBrushStroke();
}

bool TpEngineAdapter::getXSymmetry()
{
    const Symmetry* symmetry = PaintCore.GetSymmetry();
    // A null symmetry object counts as off; && skips the call through it.
    return symmetry && symmetry->getXSymmetry();
}

bool TpEngineAdapter::getYSymmetry()
{
    const Symmetry* symmetry = PaintCore.GetSymmetry();
    return symmetry && symmetry->getYSymmetry();
}

bool TpEngineAdapter::getRadialSymmetry()
{
    const Symmetry* symmetry = PaintCore.GetSymmetry();
    return symmetry && symmetry->getRadialSymmetry();
}

bool TpEngineAdapter::hasSelection()
{
    return MaskImageManager::instance()->hasSelection();
}

bool TpEngineAdapter::isSelectedAll()
{
    MaskImage* mask = MaskImageManager::instance()->paintCoreSelectionMaskImage();
    // Without a mask image the answer is false, not "all selected".
    return mask && mask->isSelectedAll();
}

void TpEngineAdapter::dumpMemory()
{
    PCoreMemMgr::dump();
}

void registerEngineAdapters(TpServiceRegistry& registry)
{
    // The registry receives ownership through the unique_ptr.
    registry.install<EnginePort>(std::make_unique<TpEngineAdapter>());
}
