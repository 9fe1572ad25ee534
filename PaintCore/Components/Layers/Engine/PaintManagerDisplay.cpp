/*
 * Passes display requests on to the layer stack they name: compositing, damage and update regions,
 * image planes, coordinates, viewer settings, background and metadata. Stacks are looked up with
 * stackAt, or with compositeStackAt where a call on composites or damage has to follow the current
 * stack object. A missing stack is no error: setters do nothing, and queries that return a value
 * answer null, false or a zero tile. Work of its own is done here only to convert a screen box, to
 * round transform offsets and to renew the image planes of stacks that share a viewer.
 */
#include <algorithm>
#include <cmath>

#include "PaintManagerState.h"
#include "ViewerParms.h"
#include "ilSmartImage.h"

// The display half of the facade: each call resolves its stack index and
// hands the work to that stack.

// -2 names the current stack object while there is one (a stack record may
// have put another into the slot), else the current slot's stack.
LayerStack* PaintManager::compositeStackAt(int stack) const
{
    PaintManagerState* made = madeState();
    if (stack == -2 && made && made->m_currentStack)
        return made->m_currentStack.get();
    return stackAt(stack);
}

// ---- composites -----------------------------------------------------------------

void PaintManager::SuspendLayerStackComposites(int stack)
{
    // Suspend and resume look the stack up in the same way, so that with -2 both reach the held
    // current stack object even when its slot has been given another one in between.
    if (LayerStack* found = compositeStackAt(stack))
        found->SuspendComposites();
}

void PaintManager::ResumeLayerStackComposites(int stack)
{
    if (LayerStack* found = compositeStackAt(stack))
        found->ResumeComposites();
}

qo::Reference<ilSmartImage> PaintManager::CompositeAllLayers(int stack, unsigned int flags)
{
    LayerStack* found = compositeStackAt(stack);
    return found ? found->CompositeAll(flags) : nullptr;
}

void PaintManager::UpdateImagePlaneBits(bool below, bool above, int stack, bool whole)
{
    LayerStack* found = stackAt(stack);
    if (!found)
        return;
    // A whole redraw replaces the steps below, and the update region is then not reset here.
    if (whole) {
        found->RedrawEntireCanvas(below, above);
        return;
    }
    // The composites below and above are remade before the image plane is updated from them; with
    // both flags false only the plane is updated.
    if (below)
        found->MakeBelow();
    if (above)
        found->MakeAbove();
    found->UpdateImagePlaneBits();
    // The update region is set to a tile of no width or height once the plane is up to date.
    found->SetUpdateRegion(ilTile(0, 0, 0, 0, 0, 1));
}

void PaintManager::MakeMaskComposite(int stack)
{
    if (LayerStack* found = stackAt(stack))
        found->MakeMaskComposite();
}

void PaintManager::SetGenerateMiscImagesDuringBlending(bool on, int stack)
{
    if (LayerStack* found = stackAt(stack))
        found->SetGenerateMiscImages(on);
}

// ---- damage and screen update -------------------------------------------------

void PaintManager::DamageRegion(const ilTile& region, int stack)
{
    if (LayerStack* found = compositeStackAt(stack))
        found->DamageRegion(region);
}

// The box is converted through the stack it damages, and its lower corner is
// rounded down: truncation would lose a row or column at negative positions.
void PaintManager::DamageScreenRegion(const ilTile& region, bool recomposite, int stack)
{
    LayerStack* found = compositeStackAt(stack);
    if (!found)
        return;
    ilTile box;
    // Under a rotation the screen box becomes a tilted one, so all four corners are converted and
    // the upright box around them is damaged. The corners are those of the last pixels inside the
    // region, hence the - 1.
    if (found->GetTransform()->m_angle != 0) {
        float xs[4] = {float(region.x), float(region.x), float(region.x + region.nx - 1),
                       float(region.x + region.nx - 1)};
        float ys[4] = {float(region.y), float(region.y + region.ny - 1), float(region.y + region.ny - 1),
                       float(region.y)};
        for (int i = 0; i < 4; ++i)
            found->ScreenToLayerStackCoords(xs[i], ys[i]);
        const float lowX = std::floor(*std::min_element(xs, xs + 4));
        const float lowY = std::floor(*std::min_element(ys, ys + 4));
        const float highX = *std::max_element(xs, xs + 4), highY = *std::max_element(ys, ys + 4);
        // The extra 1 makes the far edge inclusive. Corners between 2.3 and 9.6 give a start of 2
        // and a width of ceil(7.6) + 1 = 9, which covers columns 2 to 10.
        box = ilTile(int(lowX), int(lowY), 0, int(std::ceil(highX - lowX)) + 1, int(std::ceil(highY - lowY)) + 1, 1);
    } else {
        float x0 = std::floor(float(region.x)), y0 = std::floor(float(region.y));
        float x1 = std::ceil(float(region.x + region.nx - 1)), y1 = std::ceil(float(region.y + region.ny - 1));
        found->ScreenToLayerStackCoords(x0, y0);
        found->ScreenToLayerStackCoords(x1, y1);
        const int x = int(std::floor(x0)), y = int(std::floor(y0));
        // If the ends come out at -1.5 and 3, the box starts at -2 and is 3 + 2 + 1 = 6 wide,
        // covering columns -2 to 3. Truncating -1.5 would start it at -1 and miss a column.
        box = ilTile(x, y, 0, int(std::ceil(x1)) - x + 1, int(std::ceil(y1)) - y + 1, 1);
    }
    // The same box goes either to the stack's composite damage or only to its frame buffer damage.
    if (recomposite)
        found->DamageRegion(box);
    else
        found->DamageVFBRegion(box);
}

void PaintManager::DamageVFBRegion(const ilTile& region, int stack)
{
    if (LayerStack* found = stackAt(stack))
        found->DamageVFBRegion(region);
}

void PaintManager::ForceUpdate()
{
    if (LayerStack* current = stackAt(m_currentStackIndex))
        current->ForceUpdate();
}

void PaintManager::BeginScreenUpdate(int stack)
{
    if (LayerStack* found = stackAt(stack))
        found->BeginUpdate();
}

void PaintManager::EndScreenUpdate(int stack)
{
    if (LayerStack* found = stackAt(stack))
        found->EndUpdate();
}

ilTile PaintManager::GetUpdateRegion(int stack) const
{
    LayerStack* found = stackAt(stack);
    // The tile is returned by value, so it does not follow later damage. Without a stack even its
    // depth is 0.
    return found ? *found->GetUpdateRegion() : ilTile(0, 0, 0, 0, 0, 0);
}

ilTile PaintManager::GetUpdateVFBRegion(int stack) const
{
    LayerStack* found = stackAt(stack);
    return found ? *found->GetUpdateVFBRegion() : ilTile(0, 0, 0, 0, 0, 0);
}

const ilPageTileManager* PaintManager::GetUpdateRegions(int stack) const
{
    const LayerStack* found = stackAt(stack);
    // The address is that of the stack's own object: the caller does not own it and must not keep
    // it beyond the stack.
    return found ? &found->GetUpdateRegions() : nullptr;
}

ilVQMemoryImg* PaintManager::GetUpdateImage(int stack, bool frameBuffer)
{
    LayerStack* found = stackAt(stack);
    return found ? found->GetUpdateImage(frameBuffer) : nullptr;
}

void PaintManager::SetDisplayUpdate(int stack, bool deferred, bool resetDamage)
{
    if (LayerStack* found = stackAt(stack))
        found->SetDisplayUpdate(deferred, resetDamage);
}

bool PaintManager::GetDisplayUpdate(int stack) const
{
    const LayerStack* found = stackAt(stack);
    // False means either that the setting is off or that there is no such stack.
    return found && found->GetDisplayUpdate();
}

bool PaintManager::GetResetDamagedTile(int stack) const
{
    const LayerStack* found = stackAt(stack);
    return found && found->GetResetDamagedTile();
}

// ---- image plane and frame buffer ----------------------------------------------

void PaintManager::NotifyImagePlaneResize(int stack, bool redraw)
{
    LayerStack* found = stackAt(stack);
    if (!found)
        return;
    found->NotifyImagePlaneResize(redraw);
    // The changed stack deals with its own plane first; then the others on the same viewer are
    // told to renew theirs.
    renewImagePlanesSharingViewer(*found);
}

void PaintManager::renewImagePlanesSharingViewer(const LayerStack& changed)
{
    void* viewer = changed.GetViewer();
    PaintManagerState* made = madeState();
    // Stacks without a viewer would all match each other on null, so a null viewer ends the search
    // here.
    if (!viewer || !made)
        return;
    for (const PaintManagerState::Slot& slot : made->m_slots) {
        LayerStack* other = slot.m_stack.get();
        // Slots may be empty, and the changed stack is passed over because its caller has already
        // updated it.
        if (other && other != &changed && other->GetViewer() == viewer)
            other->RenewImagePlane();
    }
}

ilVQMemoryImg* PaintManager::GetLayerStackImagePlane(int stack) const
{
    const LayerStack* found = stackAt(stack);
    return found ? found->GetImagePlane() : nullptr;
}

void PaintManager::SetVirtualFrameBuffer(unsigned int* pixels, int width, int height, int stack)
{
    if (LayerStack* found = stackAt(stack))
        found->SetVirtualFrameBuffer(pixels, width, height);
}

void PaintManager::SetVirtualFrameBuffer(unsigned int* pixels, const ilXYobj<ilXYstruct<int>, int>& size,
                                         const ilXYobj<ilXYstruct<int>, int>& origin,
                                         const ilXYobj<ilXYstruct<int>, int>& extent, int stack)
{
    if (LayerStack* found = stackAt(stack))
        found->SetVirtualFrameBuffer(pixels, size, origin, extent);
}

// ---- canvas, viewer and coordinates ----------------------------------------------

void PaintManager::SetLayerStackSize(const ilTile& tile, bool flag)
{
    if (LayerStack* current = stackAt(m_currentStackIndex))
        current->SetSize(tile, flag);
}

ilTile PaintManager::GetLayerStackSize() const
{
    LayerStack* current = stackAt(m_currentStackIndex);
    return current ? *current->GetSize() : ilTile(0, 0, 0, 0, 0, 0);
}

ilTile PaintManager::GetLayerStackBndInLayerCoord(void* handle) const
{
    int stack = -1, layer = -1;
    // The lookup serves to find the stack that holds the layer; the indices it fills in are not
    // used, and the stack is asked by handle again.
    const LayerStack* found = stackOfHandle(handle, stack, layer);
    return found ? found->GetLayerStackBndInLayerCoord(handle) : ilTile(0, 0, 0, 0, 0, 0);
}

void PaintManagerState::LayerStackBoundsInLayer(void* handle, int& x, int& y, int& width, int& height) const
{
    // All four results are written in every case; a handle that no stack holds gives zeros.
    const ilTile box = PaintCore.GetLayerStackBndInLayerCoord(handle);
    x = box.x;
    y = box.y;
    width = box.nx;
    height = box.ny;
}

void PaintManager::SetLayerStackOffset(int x, int y, int stack)
{
    if (LayerStack* found = stackAt(stack))
        found->SetLayerStackOffset(x, y);
}

void PaintManager::GetLayerStackOffset(int& x, int& y, int stack) const
{
    // Without a stack x and y keep the values they came in with, so the caller should set them
    // beforehand. The coordinate conversions below behave the same way.
    if (const LayerStack* found = stackAt(stack))
        found->GetLayerStackOffset(x, y);
}

void PaintManager::GetCanvasBounds(int& x, int& y, int& width, int& height, int stack) const
{
    // Zeroed first, so that a missing stack reads as an empty canvas and not as stale values.
    x = y = width = height = 0;
    if (LayerStack* found = stackAt(stack)) {
        const ilTile* bounds = found->GetCanvasBounds();
        x = bounds->x;
        y = bounds->y;
        width = bounds->nx;
        height = bounds->ny;
    }
}

ilTile PaintManager::GetCanvasScrnBounds(int stack) const
{
    LayerStack* found = stackAt(stack);
    return found ? found->GetCanvasScrnBounds() : ilTile(0, 0, 0, 0, 0, 0);
}

void PaintManager::ScreenToLayerStackCoords(float& x, float& y, int stack) const
{
    if (const LayerStack* found = stackAt(stack))
        found->ScreenToLayerStackCoords(x, y);
}

void PaintManager::LayerStackToVFBCoords(int stack, float& x, float& y) const
{
    if (const LayerStack* found = stackAt(stack))
        found->LayerStackToVFBCoords(x, y);
}

ViewerParms* PaintManager::GetCurrentViewerParms() const
{
    const LayerStack* current = stackAt(m_currentStackIndex);
    return current ? current->GetViewerParms() : nullptr;
}

ViewerParms* PaintManager::GetViewerParms(int stack) const
{
    // The index -2 gets null here and is not taken as the current stack; GetCurrentViewerParms
    // answers for that one.
    const LayerStack* found = stack == -2 ? nullptr : stackAt(stack);
    return found ? found->GetViewerParms() : nullptr;
}

void PaintManager::SetViewerParms(const ViewerParms& parms, int stack)
{
    LayerStack* found = stackAt(stack);
    if (!found)
        return;
    found->SetViewerParms(parms);
    // This follows the change because the viewer to match is read from the stack, which must have
    // its new parameters by then.
    renewImagePlanesSharingViewer(*found);
}

void* PaintManager::GetViewer(int stack) const
{
    const LayerStack* found = stackAt(stack);
    return found ? found->GetViewer() : nullptr;
}

namespace {

// Halves away from zero, in double precision.
float roundedOffset(float value)
{
    // Double keeps the sum exact enough for values just under a half: 0.49999997 plus 0.5 stays
    // below 1 and gives 0, where float would round the sum up to 1.
    const double v = value;
    // The cast drops the fraction, so 2.5 becomes 3, and -2.5 becomes -3 by way of 0.5 + 2.5. The
    // value must be finite and fit a long long.
    return v > 0 ? float(static_cast<long long>(v + 0.5)) : -float(static_cast<long long>(0.5 - v));
}

} // namespace

void PaintManager::SetLayerStackTransform(const LayerStackTransform& transform, int stack)
{
    LayerStack* found = stackAt(stack);
    if (!found)
        return;
    // A copy is rounded, so the caller's transform stays as it was; fields other than the two
    // offsets pass through unchanged.
    LayerStackTransform rounded = transform;
    rounded.m_offsetX = roundedOffset(rounded.m_offsetX);
    rounded.m_offsetY = roundedOffset(rounded.m_offsetY);
    found->SetTransform(rounded);
}

LayerStackTransform* PaintManager::GetLayerStackTransform(int stack) const
{
    LayerStack* found = stackAt(stack);
    // Offsets written through this pointer would miss the rounding that SetLayerStackTransform
    // does.
    return found ? found->GetTransform() : nullptr;
}

// ---- background, metadata and dirtiness -------------------------------------------

void PaintManager::SetBackgroundColor(const PaintColor& colour, bool on, int stack, bool redraw)
{
    if (LayerStack* found = stackAt(stack))
        found->SetBackgroundColor(colour, on, redraw);
}

void PaintManager::SetBackgroundColorOn(bool on, int stack, bool redraw)
{
    if (LayerStack* found = stackAt(stack))
        found->SetBackgroundColorOn(on, redraw);
}

bool PaintManager::IsBackgroundColorOn(int stack) const
{
    const LayerStack* found = stackAt(stack);
    return found && found->IsBackgroundColorOn();
}

void PaintManager::SetLayerStackMetadata(const char* text, int stack)
{
    if (LayerStack* found = stackAt(stack))
        found->SetLayerStackMetadata(text);
}

const char* PaintManager::GetLayerStackMetadata(int stack) const
{
    const LayerStack* found = stackAt(stack);
    // Null stands for a missing stack, so callers must test the text before reading it.
    return found ? found->GetLayerStackMetadata() : nullptr;
}

void PaintManager::ClearDirty(int stack)
{
    if (LayerStack* found = stackAt(stack))
        found->ClearDirty();
}
