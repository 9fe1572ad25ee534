/*
 * Lets a layer show a temporary transformed preview and get its own pixels back afterwards.
 * BeginProxy sets the image, stencil and offset aside and puts copy-on-write copies in their
 * place; ProxyXForm and ProxyDeform draw a preview from the working image; EndProxy puts back what
 * was set aside. A new preview first ends and begins a running proxy again, so that it starts from
 * the saved pixels and not from the last preview. Proxy state and the display transform pass up
 * through the parent groups, which keep no preview pixels here.
 */
#include "Layer.h"

#include <cmath>

#include "LayerGroup.h"
#include "LayerTransformSteps.h"
#include "ilSmartImage.h"
#include "ilSmartImageScale.h"

namespace {

// Preview images run in whole blocks of this many pixels, so that their
// bounds stay put while a drag changes the transform a little.
constexpr int kPreviewAlignment = 256;

int alignUp(long long v)
{
    // Integer division drops the remainder: 256 gives 511 / 256 = 1 block and stays 256, while 257
    // gives 512 / 256 = 2 blocks, so 512.
    return int((v + kPreviewAlignment - 1) / kPreviewAlignment * kPreviewAlignment);
}

LayerStackTransform identity()
{
    LayerStackTransform transform;
    transform.RegenMatrix();
    return transform;
}

// A copy-on-write copy over saved into which nothing was written and whose
// fill (the pixels outside its pages) is still the saved one.
bool untouchedCopyOf(ilImage* image, ilImage* saved)
{
    ilSmartImage* copy = isSmartImage(image);
    return copy && saved && copy->GetSeed() == saved && copy->changedRegion().isEmpty() &&
           copy->getFill() == saved->getFill();
}

} // namespace

// True only while image and stencil are still the unwritten copies BeginProxy made. A preview is a
// new image without the saved one as its seed, so it makes this false.
bool Layer::ShowsSavedPixels()
{
    return m_inProxy && untouchedCopyOf(m_image.get(), m_proxySavedImage.get()) &&
           untouchedCopyOf(m_stencil.get(), m_proxySavedStencil.get());
}

void Layer::BeginProxy(ProxyParameters::ScopeHint scope, ProxyParameters::Images images, bool flag)
{
    if (m_inProxy)
        return;
    m_proxyScope = scope;
    m_proxyImages = images;
    // Comes before the saving below, so that the saved stencil and the copies over it refer to a
    // real image.
    if (!m_stencil)
        MakeBlankStencil();
    m_proxySavedImage = m_image;
    m_proxySavedStencil = m_stencil;
    // Only these scopes get a working image to resample from. Under kScopeTransform it stays null,
    // and ProxyXForm and ProxyDeform then draw nothing.
    if (scope != ProxyParameters::kScopeTransform) {
        m_proxyWorkingImage = new ilSmartImage(m_proxySavedImage.get(), 0, 0, 0, -1);
        m_proxyWorkingStencil = new ilSmartImage(m_proxySavedStencil.get(), 0, 0, 0, -1);
    } else {
        shrinkImages();
        m_proxyWorkingImage.reset();
        m_proxyWorkingStencil.reset();
    }
    m_image = new ilSmartImage(m_proxySavedImage.get(), 0, 0, 0, -1);
    m_stencil = new ilSmartImage(m_proxySavedStencil.get(), 0, 0, 0, -1);
    m_proxySavedOffsetX = m_offsetX;
    m_proxySavedOffsetY = m_offsetY;
    m_proxyTargetOffsetX = m_proxyTargetOffsetY = 0;
    m_inProxy = true;
    if (m_parent)
        m_parent->BeginProxy(scope, images, flag);
}

// The restore runs only inside a proxy, but with imagesOnly false the caches and the display
// transform are reset either way. With imagesOnly true the transform survives, as a restart needs.
// The scope and images hints are left in place because the BeginProxy of a restart reads them.
void Layer::EndProxy(bool imagesOnly)
{
    if (m_inProxy) {
        m_offsetX = m_proxySavedOffsetX;
        m_offsetY = m_proxySavedOffsetY;
        m_proxyTargetOffsetX = m_proxyTargetOffsetY = 0;
        m_image = m_proxySavedImage;
        m_stencil = m_proxySavedStencil;
        m_proxySavedImage.reset();
        m_proxySavedStencil.reset();
        m_proxyWorkingImage.reset();
        m_proxyWorkingStencil.reset();
        m_proxySavedOffsetX = m_proxySavedOffsetY = 0;
        m_inProxy = false;
        SetStencilCompositeDirty(true);
        if (m_parent)
            m_parent->EndProxy(imagesOnly);
    }
    if (!imagesOnly) {
        DropStencilledImageCache();
        DropDisplayImage();
        SetLayerProxyXform(identity());
    }
}

// Does not test m_inProxy, so a layer outside a proxy enters one here with the hints of its last.
void Layer::RevertProxy()
{
    EndProxy(true);
    BeginProxy(m_proxyScope, m_proxyImages, true);
}

void Layer::ProxyXForm(LayerStackTransform transform, FilterMethod minify, FilterMethod magnify, bool transformOnly)
{
    if (m_inProxy) {
        EndProxy(true);
        BeginProxy(m_proxyScope, m_proxyImages, true);
    }
    if (transformOnly) {
        SetLayerProxyXform(transform);
        return;
    }
    ilSmartImage* working = m_proxyWorkingImage.get();
    if (!working || !SaneTransform(transform))
        return;
    const LayerPivot p = GetPivot();
    // The offset is cut to whole pixels towards zero, 10.7 to 10; the pivot is then passed
    // relative to it, in the working image's own coordinates.
    const float sx = float(int(m_proxySavedOffsetX)), sy = float(int(m_proxySavedOffsetY));
    const float scaleX = transform.m_scaleX, scaleY = transform.m_scaleY;
    working->SetScaleFactors(scaleX, scaleY);
    working->SetMagnifyScaleMode(unsigned(magnify));
    working->SetMinifyScaleMode(unsigned(minify));
    working->SetScaleAndRotation(scaleX, scaleY, transform.m_angle, p.x - sx, p.y - sy);
    const ilTile b = working->getBounds();
    // Measured in floats first, so that a huge size is refused before it is turned into an int.
    // The negated comparison below also catches NaN.
    float fw = 0, fh = 0, fx = 0, fy = 0;
    working->getTargetSizeAndOffset(b.x, b.y, b.nx, b.ny, fw, fh, fx, fy);
    // A preview that would outgrow the canvas limits is not drawn: the saved
    // images stay in view.
    if (!(fw < 1.0e9f && fh < 1.0e9f && std::fabs(fx) < 1.0e9f && std::fabs(fy) < 1.0e9f) ||
        !WithinCanvasLimits(alignUp((long long)fw + 1), alignUp((long long)fh + 1)))
        return;
    // The target offsets are set only past the refusal above, so a refused preview leaves them at
    // zero.
    int w = 0, h = 0;
    working->getTargetSizeAndOffset(b.x, b.y, b.nx, b.ny, w, h, m_proxyTargetOffsetX, m_proxyTargetOffsetY);
    // One pixel to spare before rounding up: a width of 300 becomes 301 and then 512.
    w += 1;
    h += 1;
    // The resampler draws the transformed box from the image's origin; the
    // offset puts it in place.
    const ilPixel fill = isSmartImage(m_proxySavedImage.get()) ? m_proxySavedImage->getFill() : working->getFill();
    qo::Reference<ilSmartImage> preview(new ilSmartImage(fill));
    preview->fillTile3D(0, 0, 0, alignUp(w), alignUp(h), 1, fill.getData(), nullptr, nullptr);
    ilSmartImageScale::getScaleImage(*working, float(b.x), float(b.y), float(b.nx), float(b.ny), preview.get(),
                                     alignUp(w), alignUp(h), nullptr, ilSmartImageScale::Points(), 1, false);
    preview->SetBounds_(ilTile(0, 0, 0, alignUp(w), alignUp(h), 1), 1);
    m_image = preview;
    // Scales the layer's corner about the pivot. With pivot 100, saved offset 20, scale 2,
    // transform offset 5 and target offset 0 this gives 100 - 80 * 2 + 5 = -55.
    m_offsetX = float(m_proxyTargetOffsetX) + p.x - (p.x - sx) * scaleX + transform.m_offsetX;
    m_offsetY = float(m_proxyTargetOffsetY) + p.y - (p.y - sy) * scaleY + transform.m_offsetY;
    SetStencilCompositeDirty(true);
    DropStencilledImageCache();
}

void Layer::ProxyDeform(const Rect8f& quad, FilterMethod method, int, double xFactor, double yFactor)
{
    if (m_inProxy) {
        EndProxy(true);
        BeginProxy(m_proxyScope, m_proxyImages, true);
    }
    ilSmartImage* working = m_proxyWorkingImage.get();
    if (!working || !LayerTransformSteps::saneQuad(quad))
        return;
    // The tile gives both size and place: the preview's pixels start at 0, 0, and the layer's
    // offset becomes the tile's corner.
    const ilTile tile = LayerTransformSteps::quadTile(quad);
    m_offsetX = float(tile.x);
    m_offsetY = float(tile.y);
    working->SetMinifyScaleMode(unsigned(method));
    working->SetMagnifyScaleMode(unsigned(method));
    // The factors choose the filter of the drawing, which reads them from
    // the image drawn from.
    working->SetScaleFactors(float(xFactor), float(yFactor));
    const ilPixel fill = working->getFill();
    qo::Reference<ilSmartImage> preview(new ilSmartImage(fill));
    preview->fillTile3D(0, 0, 0, tile.nx, tile.ny, 1, fill.getData(), nullptr, nullptr);
    LayerTransformSteps::deformInto(working, quad, tile, preview.get());
    m_image = preview;
    SetStencilCompositeDirty(true);
    DropStencilledImageCache();
}

void Layer::SetOffset(const LayerStackTransform& transform, float x, float y)
{
    if (!(m_layerFlags & LayerFlag::kMovable))
        return;
    // Caches are dropped only on a real move, but markTransformed below runs even when x and y are
    // unchanged.
    if (x != m_offsetX || y != m_offsetY) {
        SetStencilCompositeDirty(true);
        DropStencilledImageCache();
    }
    m_offsetX = x;
    m_offsetY = y;
    // EndProxy copies the saved offset back, so a move made during a proxy has to reach it too or
    // it would be lost. A transform that SaneTransform refuses leaves the saved offset alone.
    if (m_inProxy) {
        LayerStackTransform t = transform;
        if (SaneTransform(t)) {
            const LayerPivot p = GetPivot();
            m_proxySavedOffsetX = (x - p.x - float(m_proxyTargetOffsetX)) / t.m_scaleX + p.x;
            m_proxySavedOffsetY = (y - p.y - float(m_proxyTargetOffsetY)) / t.m_scaleY + p.y;
        }
    }
    markTransformed();
}

void Layer::SetLayerProxyXform(const LayerStackTransform& transform)
{
    m_layerProxyXform = transform;
    if (m_parent)
        m_parent->SetLayerProxyXform(transform);
}

// ---- groups -------------------------------------------------------------------------

// A group's pixels are its children's: its proxy is only the state that
// tells the display to show the group under the children's transform.
void LayerGroup::BeginProxy(ProxyParameters::ScopeHint scope, ProxyParameters::Images images, bool flag)
{
    // A second child starting its proxy finds the group already in one, which also ends the walk
    // up the parents.
    if (m_inProxy)
        return;
    m_proxyScope = scope;
    m_proxyImages = images;
    m_inProxy = true;
    if (m_parent)
        m_parent->BeginProxy(scope, images, flag);
}

void LayerGroup::EndProxy(bool imagesOnly)
{
    // The first child to end its proxy ends the group's; later calls skip this part but still do
    // the reset below.
    if (m_inProxy) {
        m_inProxy = false;
        if (m_parent)
            m_parent->EndProxy(imagesOnly);
    }
    if (!imagesOnly) {
        DropStencilledImageCache();
        DropDisplayImage();
        SetLayerProxyXform(identity());
    }
}

// Counts, over the direct children, how many are listed in handles and how many are not. Nested
// groups go first, because the second loop reads their finished counts and flag.
void LayerGroup::BeginProxyXForm(const qo::vector<void*>& handles)
{
    for (Layer* child = GetFirstChild(); child; child = child->GetNext()) {
        if (LayerGroup* group = As_LayerGroup(child))
            group->BeginProxyXForm(handles);
    }
    m_proxySelectedCount = m_proxyUnselectedCount = 0;
    for (Layer* child = GetFirstChild(); child; child = child->GetNext()) {
        if (LayerGroup* group = As_LayerGroup(child)) {
            // A mixed group counts on both sides, which makes its parent mixed as well. A
            // pass-through group has the flag false whatever is listed, so it counts the same way.
            if (!group->m_wholeGroupProxy) {
                ++m_proxySelectedCount;
                ++m_proxyUnselectedCount;
            } else if (group->m_proxySelectedCount > 0) {
                ++m_proxySelectedCount;
            } else {
                ++m_proxyUnselectedCount;
            }
            continue;
        }
        bool listed = false;
        for (void* handle : handles)
            listed = listed || handle == child->GetHandle();
        ++(listed ? m_proxySelectedCount : m_proxyUnselectedCount);
    }
    // True when the children are all listed or all unlisted, and for an empty group with 0 and 0.
    // One listed layer beside one unlisted gives 1 and 1, so false.
    m_wholeGroupProxy = !IsPassThrough() && !(m_proxySelectedCount > 0 && m_proxyUnselectedCount > 0);
}

void LayerGroup::EndProxyXForm()
{
    for (Layer* child = GetFirstChild(); child; child = child->GetNext()) {
        if (LayerGroup* group = As_LayerGroup(child))
            group->EndProxyXForm();
    }
    m_wholeGroupProxy = false;
    m_proxySelectedCount = m_proxyUnselectedCount = 0;
}
