/*
 * Composes the indicator at each request into one output picture kept between calls: the plate or
 * a clear fill first, the icon over it. Setting an icon only stores it and marks the owner dirty;
 * the state is looked at when the picture is asked for.
 */
#include "TpToolIndicatorZaveduOverlay.h"

#include "ImageBlender.h"
#include "qoResourceManager.h"

TpToolIndicatorZaveduOverlay::TpToolIndicatorZaveduOverlay(int x, int y) : TpZaveduOverlay(x, y) {}

void TpToolIndicatorZaveduOverlay::SetIcon(ilVQMemoryImg* icon)
{
    m_normalImage = icon;
    NotifyOwner();
}

void TpToolIndicatorZaveduOverlay::SetIcon(const qoString::IString& name)
{
    qoResourceManager* resources = qoResourceManager::makeMeTheOne();
    SetIcon(resources ? resources->loadImage(name, false).get() : nullptr);
}

qo::Reference<ilVQMemoryImg> TpToolIndicatorZaveduOverlay::GetImage()
{
    if (m_state == kHidden || !m_rollOverImage)
        return qo::Reference<ilVQMemoryImg>();
    const ilSize plate = m_rollOverImage->getSize();
    // Made once, at the size of the plate then set. Later requests draw into the same picture, so
    // a result handed out earlier changes with them.
    if (!m_output)
        m_output = qo::Reference<ilVQMemoryImg>(new ilVQMemoryImg(ilSize(plate.x, plate.y, 1, 4), ilUChar, ilInterleaved));
    if (!m_normalImage)
        return m_output;
    const ilSize out = m_output->getSize();
    qo::Reference<ImageBlender> blender(new ImageBlender(m_output.get()));
    blender->SetBlendFunc(ImageBlender::kCopy);
    if (m_state == kRolledOver || m_state == kPressed) {
        drawInside(*blender, out, 0, 0, m_rollOverImage.get());
    } else {
        unsigned int clear = 0;
        blender->fillTile(0, 0, out.x, out.y, &clear);
    }
    const ilSize icon = m_normalImage->getSize();
    blender->SetBlendFunc(ImageBlender::kOver);
    // The extra pixel goes to the left for x only, as the artwork expects.
    const int x = (plate.x + 1 - icon.x) >> 1, y = (plate.y - icon.y) >> 1;
    // On a plate of 40 an icon of 21 lands at x = 20 >> 1 = 10 and y = 19 >> 1 = 9. An icon larger
    // than the plate gets a negative offset and is clipped here.
    drawInside(*blender, out, x, y, m_normalImage.get());
    return m_output;
}
