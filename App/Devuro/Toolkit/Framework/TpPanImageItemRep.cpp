/*
 * Maps each state to an image name and loads the image on demand into the base class's cache, from
 * which the base then picks what to show.
 */
#include "TpPanImageItemRep.h"

#include "TpPaneResources.h"

namespace {

// A state outside the four names is read as normal, which keeps the array index in range.
int slotOf(qoUI::WindowLayoutItemRep::EState state)
{
    return state >= qoUI::WindowLayoutItemRep::kNormal && state <= qoUI::WindowLayoutItemRep::kDisabled
               ? state
               : qoUI::WindowLayoutItemRep::kNormal;
}

} // namespace

TpPanImageItemRep::TpPanImageItemRep(const qoString::CString& name) : GenericLayoutItemRep(name)
{
}

TpPanImageItemRep::~TpPanImageItemRep() = default;

TpPanImageItemRep* TpPanImageItemRep::asMe(qoUI::WindowLayoutItemRep* rep)
{
    return dynamic_cast<TpPanImageItemRep*>(rep);
}

void TpPanImageItemRep::setImages(const qoString::IString& normal, const qoString::IString& over,
                                  const qoString::IString& pressed, const qoString::IString& disabled)
{
    m_names[kNormal] = normal;
    m_names[kOver] = over;
    m_names[kPressed] = pressed;
    m_names[kDisabled] = disabled;
}

const qoString::IString& TpPanImageItemRep::imageName(EState state) const
{
    return m_names[slotOf(state)];
}

qo::Reference<qoUI::Image> TpPanImageItemRep::stateImage(EState state)
{
    if (qoUI::Image* cached = cachedImage(state))
        return cached;
    // A failed load is not cached, so it is tried again on the next request.
    qo::Reference<qoUI::Image> image = TpPaneResources::loadImage(imageName(state));
    if (image)
        cacheImage(state, image.get());
    return image;
}

qoUI::Image* TpPanImageItemRep::stateImage()
{
    // Called for the caching alone: the normal image is loaded only if the current state has none.
    if (!stateImage(state()))
        stateImage(kNormal);
    return GenericLayoutItemRep::stateImage();
}
