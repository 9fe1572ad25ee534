// The blur and sharpen brushes: while one is on, strokes copy their stamps
// from a blurred or sharpened copy of the current layer, the current stack's
// processed layer image, built here once per change of mode or layer.

#include "ConvolutionKernel.h"
#include "PaintManagerState.h"
#include "PntHost.h"
#include "ilConvolutionImg.h"
#include "ilSmartImage.h"

// Switching one brush on puts the other off, so the two flags are not both set after a change.
// With rebuild false only the flags move, and the stack keeps whatever processed image it had.
void PaintManager::SetBlurBrush(bool on, bool rebuild)
{
    LayerStack* stack = stackAt(m_currentStackIndex);
    // A repeated call does nothing, except when the brush is to be on and the stack has no
    // processed image: then it goes on and builds one.
    if (on == m_blurBrush && (!stack || !on || stack->GetProcessedLayerImage()))
        return;
    m_blurBrush = on;
    m_sharpenBrush = false;
    if (!rebuild)
        return;
    if (stack)
        stack->SetProcessedLayerImage(nullptr);
    // If the brush was just put off, neither flag is set by now, so this returns at once and the
    // stack is left without a processed image.
    CreateProcessedLayerImage();
}

void PaintManager::SetSharpenBrush(bool on, bool rebuild)
{
    LayerStack* stack = stackAt(m_currentStackIndex);
    if (on == m_sharpenBrush && (!stack || !on || stack->GetProcessedLayerImage()))
        return;
    m_sharpenBrush = on;
    m_blurBrush = false;
    if (!rebuild)
        return;
    if (stack)
        stack->SetProcessedLayerImage(nullptr);
    CreateProcessedLayerImage();
}

void PaintManager::SetBlurEnabled(int stack, bool on)
{
    if (LayerStack* found = stackAt(stack))
        found->SetBlurEnabled(on);
}

void PaintManager::SetSharpenEnabled(int stack, bool on)
{
    if (LayerStack* found = stackAt(stack))
        found->SetSharpenEnabled(on);
}

void PaintManager::SetBlurRadius(float radius)
{
    if (radius == m_blurRadius)
        return;
    m_blurRadius = radius;
    if (m_blurBrush) {
        // Both flags are dropped first, since SetBlurBrush would otherwise find the brush already
        // on with an image present, return early and keep the copy made with the old radius.
        m_blurBrush = m_sharpenBrush = false;
        SetBlurBrush(true, true);
    }
}

void PaintManager::SetSharpenRadius(float radius)
{
    if (radius == m_sharpenRadius)
        return;
    m_sharpenRadius = radius;
    if (m_sharpenBrush) {
        m_blurBrush = m_sharpenBrush = false;
        SetSharpenBrush(true, true);
    }
}

void PaintManager::SetSharpness(float sharpness)
{
    if (sharpness == m_sharpness)
        return;
    m_sharpness = sharpness;
    if (m_sharpenBrush) {
        m_blurBrush = m_sharpenBrush = false;
        SetSharpenBrush(true, true);
    }
}

// The blur spreads the layer's content by the kernel's half width, so its
// copy covers the bounds and that margin; a sharpen keeps to the bounds.
void PaintManager::CreateProcessedLayerImage()
{
    LayerStack* stack = stackAt(m_currentStackIndex);
    if (!stack)
        return;
    const bool blur = m_blurBrush && stack->IsBlurEnabled();
    if (!blur && !(m_sharpenBrush && stack->IsSharpenEnabled()))
        return;
    Layer* layer = stack->GetCurrentLayerObject();
    ilSmartImage* image = layer ? isSmartImage(layer->GetImage()) : nullptr;
    if (!image)
        return;
    const ConvolutionKernel kernel(blur ? -1.0f : m_sharpness, blur ? m_blurRadius : m_sharpenRadius, 1.0f / 3.0f);

    PntHost::BusyCursor(true);
    image->ForceShrinkAttempt(false);
    qo::Reference<ilSmartImage> processed(new ilSmartImage(image->getFill()));
    const ilTile b = image->getBounds();
    // An empty layer gets no processed image, so a later call with the brush on tries again; the
    // busy cursor is still taken off below.
    if (b.nx > 0 && b.ny > 0 && b.nz > 0) {
        // With a kernel of size 7, m is 3: a 100 by 80 layer at (10, 20) is read from (7, 17) into
        // a 106 by 86 buffer. A blur writes all of that back at (7, 17); a sharpen takes the inner
        // 100 by 80 from (3, 3) and puts it at (10, 20).
        const int m = kernel.size() / 2;
        const int width = b.nx + 2 * m, height = b.ny + 2 * m;
        qo::Reference<ilConvolutionImg> conv(
            new ilConvolutionImg(ilSize(width, height, b.nz, image->getNumChans()), ilUChar, ilInterleaved));
        conv->copyTile3D(0, 0, 0, width, height, 1, image, b.x - m, b.y - m, 0, nullptr, 1);
        conv->Convolve(kernel);
        if (blur)
            processed->copyTile3D(b.x - m, b.y - m, 0, width, height, 1, conv.get(), 0, 0, 0, nullptr, 1);
        else
            processed->copyTile3D(b.x, b.y, 0, b.nx, b.ny, 1, conv.get(), m, m, 0, nullptr, 1);
        stack->SetProcessedLayerImage(processed);
    }
    PntHost::BusyCursor(false);
}
