/*
 * Holds a selection as coverage pixels plus a translation and combines new coverage with it.
 * Polygons are drawn into a scratch image and then take the same blend path as ready-made images.
 * Blending and inverting work in canvas coordinates, so both first bring the offset to zero. Edits
 * end in changed(), which drops the whole-canvas flag unless told otherwise.
 */
#include "MaskImage.h"

#include "CachedSmartImage.h"
#include "PaintManager.h"
#include "PaintOps.h"
#include "SelectionMaskGenerator.h"
#include "ilSmartImage.h"

MaskImage::MaskImage() = default;

MaskImage::~MaskImage() = default;

ilSmartImage* MaskImage::image()
{
    if (!m_image) {
        // Making the image also drops an offset set earlier and marks the mask modified, even when
        // the call came from getZUZImage().
        m_image = new ilSmartImage(NullMaskPixel);
        m_offsetX = m_offsetY = 0;
        changed();
    }
    return m_image.get();
}

void MaskImage::changed(bool selectedAll)
{
    m_modified = true;
    m_selectedAll = selectedAll;
}

qo::Reference<ilSmartImage> MaskImage::getZUZImage()
{
    return image();
}

void MaskImage::setZUZImage(ilSmartImage* image)
{
    m_image = image;
    m_offsetX = m_offsetY = 0;
    changed();
}

void MaskImage::setOffset(int x, int y)
{
    m_offsetX = x;
    m_offsetY = y;
    changed();
}

void MaskImage::getOffset(int& x, int& y) const
{
    x = m_offsetX;
    y = m_offsetY;
}

void MaskImage::clearImage()
{
    ilSmartImage* mask = image();
    const ilTile box = mask->getBounds();
    if (!box.isEmpty())
        mask->fillTile3D(box.x, box.y, 0, box.nx, box.ny, 1, nullptr, nullptr, nullptr);
    m_offsetX = m_offsetY = 0;
    changed();
}

void MaskImage::clear()
{
    m_offsetX = m_offsetY = 0;
    ilSmartImage* mask = image();
    mask->setFill(NullMaskPixel);
    const ilTile box = mask->getBounds();
    if (!box.isEmpty())
        mask->fillTile3D(box.x, box.y, 0, box.nx, box.ny, 1, nullptr, nullptr, nullptr);
    changed();
}

void MaskImage::maskAll()
{
    clear();
    ilSmartImage* mask = image();
    mask->setFill(NullMaskPixel);
    const ilTile canvas = canvasTile();
    const uint8_t full = 255;
    if (!canvas.isEmpty())
        mask->fillTile3D(canvas.x, canvas.y, 0, canvas.nx, canvas.ny, 1, &full, nullptr, nullptr);
    // Must come last: clear() runs changed() with its default, which would take the whole-canvas
    // flag away again.
    changed(true);
}

void MaskImage::invert()
{
    _clearOffset();
    _doInvert();
    changed();
}

void MaskImage::applySequence(const qo::vector<Masking::SequencePoint>& points, EType type, bool smoothEdges)
{
    qo::Reference<ilSmartImage> polygon(new ilSmartImage(NullMaskPixel));
    {
        // The generator holds its own cache on the polygon, so its scope ends before the softening
        // opens a second one.
        Masking::SelectionMaskGenerator generator(polygon);
        generator.generateImage(points);
    }
    if (smoothEdges) {
        CachedSmartImage cache(polygon.get(), 0, 0);
        cache.AntiAliasEdges(1, polygon->getBounds());
    }
    _blend(polygon.get(), type);
}

void MaskImage::applyBoundaries(const qo::vector<qo::vector<Masking::SequencePoint>>& sequences, EType type,
                                bool smoothEdges)
{
    // With Add the polygons form a union; with Replace each one clears its predecessor. An empty
    // list leaves pixels and flags untouched.
    for (const qo::vector<Masking::SequencePoint>& points : sequences)
        applySequence(points, type, smoothEdges);
}

bool MaskImage::isEmpty()
{
    // A mask that was never made holds nothing; asking does not make it.
    if (!m_image)
        return true;
    m_image->ForceShrinkAttempt(true);
    return m_image->getBounds().isEmpty();
}

ilTile MaskImage::canvasTile() const
{
    int x = 0, y = 0, width = 0, height = 0;
    PaintCore.GetCanvasBounds(x, y, width, height, -2);
    return ilTile(x, y, 0, width, height, 1);
}

ilTile MaskImage::imageTile()
{
    if (!m_image)
        return ilTile(0, 0, 0, 0, 0, 1);
    return ilTile(m_image->getBounds(), canvasTile());
}

void MaskImage::_blend(ilZUZImage* source, EType type)
{
    const ilTile box = source->getBounds();
    // Either branch leaves the offset at (0, 0), also for an unknown type. Replace with an empty
    // source therefore just clears the mask.
    if (type == Replace)
        clearImage();
    else
        _clearOffset();
    if ((type == Replace || type == Add || type == Subtract) && !box.isEmpty()) {
        qo::Reference<PaintOps> painter(new PaintOps(image(), 1));
        switch (type) {
        case Replace: painter->blend_func(kBlendOne, kBlendZero); break;
        case Add: painter->blend_func(kBlendOne, kBlendOne); break;
        // The new coverage acts as alpha: 200 under a new 128 becomes 200 x (1 - 128 / 255), about
        // 100.
        case Subtract: painter->blend_func(kBlendZero, kBlendOneMinusSrcAlpha); break;
        }
        painter->rect_copy(box.x, box.y, box.nx, box.ny, source, box.x, box.y, nullptr, 1, 1);
    }
    changed();
}

void MaskImage::_clearOffset()
{
    // Returning without changed() lets a whole-canvas selection keep its flag.
    if (m_offsetX == 0 && m_offsetY == 0)
        return;
    qo::Reference<ilSmartImage> moved(new ilSmartImage(NullMaskPixel));
    const ilTile box = image()->getBounds();
    // Bounds starting at x = 10 with an offset of 20 land at x = 30. Nothing is clipped to the
    // canvas here, so coverage dragged outside it survives.
    if (!box.isEmpty())
        moved->copyTile3D(box.x + m_offsetX, box.y + m_offsetY, 0, box.nx, box.ny, 1, m_image.get(), box.x, box.y,
                          0, nullptr, 1);
    m_image = moved;
    m_offsetX = m_offsetY = 0;
    changed();
}

void MaskImage::_doInvert()
{
    const ilTile canvas = canvasTile();
    ilSmartImage* mask = image();
    if (!canvas.isEmpty()) {
        qo::Reference<PaintOps> painter(new PaintOps(mask, 1));
        // The fill of 255 is weighted by 1 - old / 255 and the old value by zero, which gives 255
        // - old: 60 becomes 195.
        painter->blend_func(kBlendOneMinusDstAlpha, kBlendZero);
        uint32_t full = 255;
        painter->rect_fill(canvas.x, canvas.y, canvas.nx, canvas.ny, &full, nullptr);
    }
    // Coverage beyond the canvas was not inverted and is dropped by copying the canvas part alone.
    // The copy precedes the assignment because mask is a borrowed pointer to the image m_image
    // holds.
    if (mask->getBounds() != canvas) {
        qo::Reference<ilSmartImage> within(new ilSmartImage(NullMaskPixel));
        if (!canvas.isEmpty())
            within->copyTile3D(canvas.x, canvas.y, 0, canvas.nx, canvas.ny, 1, mask, canvas.x, canvas.y, 0,
                               nullptr, 1);
        m_image = within;
    }
}
