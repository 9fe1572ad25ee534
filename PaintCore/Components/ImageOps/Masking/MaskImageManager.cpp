/*
 * Owns the selection mask and turns the temporary outlines into a box, into integer polygons or
 * into a coverage image. The image is built from the polygons through a throwaway MaskImage and
 * then cached, so whoever changes the outlines has to clear that cache as well.
 */
#include "MaskImageManager.h"

#include <algorithm>

#include "ilSmartImage.h"

namespace {

// Rounded half away from zero.
int rounded(float v)
{
    // The cast cuts toward zero, so negative values are mirrored first: 30.5 gives 31, -3.5 gives
    // -4.
    return v > 0 ? int(v + 0.5f) : -int(0.5f - v);
}

} // namespace

MaskImageManager::MaskImageManager() = default;

MaskImageManager::~MaskImageManager() = default;

MaskImageManager* MaskImageManager::instance()
{
    // Never released: the masks hold pages of the image store, which must not
    // be touched while the process tears its statics down.
    static MaskImageManager* const theOne = [] {
        MaskImageManager* manager = new MaskImageManager;
        // This reference is not given back, which keeps the count above zero.
        manager->ref();
        return manager;
    }();
    return theOne;
}

MaskImage* MaskImageManager::paintCoreSelectionMaskImage()
{
    // The lookup inserts a null reference on first use, which the next step fills. Callers get a
    // borrowed pointer.
    qo::Reference<MaskImage>& mask = m_masks[PaintCoreSelection];
    if (!mask)
        mask = new MaskImage;
    return mask.get();
}

bool MaskImageManager::hasSelection()
{
    // The content counts, not the bounds: a cleared mask keeps its pages until
    // they are dropped, and is no selection.
    MaskImage* mask = paintCoreSelectionMaskImage();
    // isEmpty() goes first because it drops zero pages, so imageTile() then works on the shrunken
    // bounds.
    if (!mask->isEmpty() && !mask->imageTile().isEmpty())
        return true;
    return !m_tempMaskingBoundaryPoints.empty();
}

ilTile MaskImageManager::getTempMaskingBoundary() const
{
    ilTile box;
    if (m_tempMaskingBoundaryPoints.empty() || m_tempMaskingBoundaryPoints[0].count < 3)
        return box;
    const float* first = m_tempMaskingBoundaryPoints[0].points.get();
    int minX = int(first[0]), maxX = minX;
    int minY = int(first[1]), maxY = minY;
    for (const Points2D& outline : m_tempMaskingBoundaryPoints) {
        for (int i = 0; i < outline.count; ++i) {
            const int x = rounded(outline.points[2 * i]);
            const int y = rounded(outline.points[2 * i + 1]);
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    box.x = minX;
    box.y = minY;
    // The size is the distance between the extreme points, without an extra pixel: x from -4 to 60
    // gives 64.
    box.nx = maxX - minX;
    box.ny = maxY - minY;
    return box;
}

void MaskImageManager::getTempSequenceBoundaries(qo::vector<qo::vector<Masking::SequencePoint>>& out) const
{
    for (const Points2D& outline : m_tempMaskingBoundaryPoints) {
        if (outline.count < 3)
            continue;
        qo::vector<Masking::SequencePoint> polygon;
        for (int i = 0; i < outline.count; ++i) {
            const int next = (i + 1) % outline.count;
            const int x = rounded(outline.points[2 * i]);
            const int y = rounded(outline.points[2 * i + 1]);
            // Both ends are rounded before subtracting, so an edge ends exactly where the next
            // starts. From x = 10.4 to 30.5 that is 31 - 10 = 21, while rounding the difference of
            // 20.1 would leave a gap.
            polygon.push_back({x, y, rounded(outline.points[2 * next]) - x, rounded(outline.points[2 * next + 1]) - y});
        }
        out.push_back(polygon);
    }
}

qo::Reference<ilSmartImage> MaskImageManager::getTempMaskingImage()
{
    // The cached image wins even when the outlines have changed or gone since.
    if (m_tempMaskingImage)
        return m_tempMaskingImage;
    if (m_tempMaskingBoundaryPoints.empty())
        return nullptr;
    qo::vector<qo::vector<Masking::SequencePoint>> polygons;
    getTempSequenceBoundaries(polygons);
    qo::Reference<MaskImage> built(new MaskImage);
    built->applyBoundaries(polygons, MaskImage::Add, true);
    // imageTile() cuts to the canvas, so the copy below leaves out coverage outside it. Without a
    // usable polygon the box is empty and the result is an empty image, not null.
    const ilTile box = built->imageTile();
    qo::Reference<ilSmartImage> image(new ilSmartImage(NullMaskPixel));
    if (!box.isEmpty())
        image->copyTile3D(box.x, box.y, 0, box.nx, box.ny, 1, built->getZUZImage().get(), box.x, box.y, 0, nullptr,
                          1);
    m_tempMaskingImage = image;
    return m_tempMaskingImage;
}
