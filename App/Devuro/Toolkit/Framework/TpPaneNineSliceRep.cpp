/*
 * Stretches a rep's state images to the size of its item and caches the result for each state.
 * update() derives the target size in pixels, and setTargetSize() stores it and marks the rep
 * dirty if it changed. The next request for an image finds that the cached one has another size
 * and slices the source again.
 */
#include "TpPaneNineSliceRep.h"

#include "NineGrid.h"
#include "TpPaneResources.h"
#include "qoUIWindowLayoutItem.h"

TpPaneNineSliceRep::TpPaneNineSliceRep(const qoString::CString& name, const qoString::IString& normal,
                                       const qoString::IString& over, const qoString::IString& pressed,
                                       const qoString::IString& disabled)
    : TpPaneGenericItemRep(name, normal, over, pressed, disabled)
{
}

TpPaneNineSliceRep::~TpPaneNineSliceRep() = default;

void TpPaneNineSliceRep::setSliceParam(const unsigned int* xSlices, const unsigned int* ySlices)
{
    if (xSlices) {
        m_xSlices[0] = xSlices[0];
        m_xSlices[1] = xSlices[1];
    }
    if (ySlices) {
        m_ySlices[0] = ySlices[0];
        m_ySlices[1] = ySlices[1];
    }
}

void TpPaneNineSliceRep::update(const qoUI::WindowLayoutItem* item)
{
    if (item) {
        int w = 0, h = 0;
        item->getSize(w, h);
        // The target is in pixels, the unit in which cached images are compared: an item of 60 by
        // 20 points gives 120 by 40 at high density.
        if (TpPaneResources::isHDMode()) {
            w *= 2;
            h *= 2;
        }
        setTargetSize(w, h);
    }
    TpPaneGenericItemRep::update(item);
}

void TpPaneNineSliceRep::setTargetSize(int width, int height)
{
    if (width == m_targetWidth && height == m_targetHeight)
        return;
    m_targetWidth = width;
    m_targetHeight = height;
    markDirty();
}

qoUI::Image* TpPaneNineSliceRep::stateImage()
{
    // Called for its effect on the cache: it prepares the current state's image, or the normal one
    // if that yields nothing, before the base class is asked.
    if (!stateImage(state()))
        stateImage(kNormal);
    return GenericLayoutItemRep::stateImage();
}

qo::Reference<qoUI::Image> TpPaneNineSliceRep::stateImage(EState state)
{
    qoUI::Image* cached = cachedImage(state);
    if (cached && ((cached->width() == m_targetWidth && cached->height() == m_targetHeight) || m_targetWidth < 1 ||
                   m_targetHeight < 1))
        return cached;
    const qoString::IString& name = imageName(state);
    // Without a name there is nothing to slice again, so a cached image is returned even at
    // another size.
    if (name.isEmpty())
        return cached;
    // An image of the old size is not shown at the new one.
    cacheImage(state, nullptr);
    if (m_targetWidth < 1 || m_targetHeight < 1)
        return nullptr;
    qo::Reference<ilVQMemoryImg> source = TpPaneResources::loadMemImage(name);
    if (!source)
        return nullptr;
    const unsigned int scale = TpPaneResources::isHDMode() ? 2 : 1;
    // The slices are kept in points and must be scaled like the target: 7 becomes 14 at high
    // density.
    unsigned int xSlices[2] = {m_xSlices[0] * scale, m_xSlices[1] * scale};
    unsigned int ySlices[2] = {m_ySlices[0] * scale, m_ySlices[1] * scale};
    qo::Reference<qoUI::Image> sliced = TpPaneResources::wrap(
        NineGrid::sliceImage(source.get(), xSlices, ySlices, unsigned(m_targetHeight), unsigned(m_targetWidth)).get());
    if (sliced)
        cacheImage(state, sliced.get());
    return sliced;
}
