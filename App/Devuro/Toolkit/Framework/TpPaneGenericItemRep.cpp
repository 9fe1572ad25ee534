/*
 * Finds the image for a button state by name, loads it on first demand and keeps it in the base
 * rep's cache. The drawing path enters through stateImage(), which makes the image by way of
 * stateImage(EState) and then lets the base choose; memImage uses the same path.
 */
#include "TpPaneGenericItemRep.h"

#include "ImageBlenderUtil.h"
#include "TpPaneResources.h"

namespace {

// Guards the index into the four names: a state outside kNormal to kDisabled uses the normal slot.
int slotOf(qoUI::WindowLayoutItemRep::EState state)
{
    return state >= qoUI::WindowLayoutItemRep::kNormal && state <= qoUI::WindowLayoutItemRep::kDisabled
               ? state
               : qoUI::WindowLayoutItemRep::kNormal;
}

constexpr float kDisabledOpacity = 0.5f;

} // namespace

TpPaneGenericItemRep::TpPaneGenericItemRep(const qoString::CString& name) : GenericLayoutItemRep(name)
{
}

TpPaneGenericItemRep::TpPaneGenericItemRep(const qoString::CString& name, const qoString::IString& normal,
                                           const qoString::IString& over, const qoString::IString& pressed,
                                           const qoString::IString& disabled)
    : GenericLayoutItemRep(name), m_names{normal, over, pressed, disabled}
{
}

TpPaneGenericItemRep::~TpPaneGenericItemRep() = default;

TpPaneGenericItemRep* TpPaneGenericItemRep::asMe(qoUI::WindowLayoutItemRep* rep)
{
    return dynamic_cast<TpPaneGenericItemRep*>(rep);
}

void TpPaneGenericItemRep::setImages(const qoString::IString& normal, const qoString::IString& over,
                                     const qoString::IString& pressed, const qoString::IString& disabled)
{
    // The reset comes with the new names because an image cached under an old name would otherwise
    // still be found by stateImage(EState).
    reset();
    m_names[kNormal] = normal;
    m_names[kOver] = over;
    m_names[kPressed] = pressed;
    m_names[kDisabled] = disabled;
}

const qoString::IString& TpPaneGenericItemRep::imageName(EState state) const
{
    return m_names[slotOf(state)];
}

qoUI::Image* TpPaneGenericItemRep::stateImage()
{
    // Called for their effect on the cache, not for their result. The normal image is made only
    // when the current state has none, so that the base has something to fall back on.
    if (!stateImage(state()))
        stateImage(kNormal);
    return GenericLayoutItemRep::stateImage();
}

qo::Reference<qoUI::Image> TpPaneGenericItemRep::stateImage(EState state)
{
    if (qoUI::Image* cached = cachedImage(state))
        return cached;
    qo::Reference<qoUI::Image> made;
    const qoString::IString& name = imageName(state);
    if (!name.isEmpty()) {
        made = TpPaneResources::loadImage(name);
    } else if (slotOf(state) == kDisabled && !imageName(kNormal).isEmpty()) {
        qo::Reference<ilVQMemoryImg> normal = TpPaneResources::loadMemImage(imageName(kNormal));
        if (normal)
            made = TpPaneResources::wrap(ImageBlenderUtil::setOpacityTo(normal.get(), kDisabledOpacity).get());
    }
    // A failed load is not cached, so the next call tries it again.
    if (made)
        cacheImage(state, made.get());
    return made;
}

qo::Reference<ilVQMemoryImg> TpPaneGenericItemRep::memImage(EState state)
{
    qo::Reference<qoUI::Image> image = stateImage(state);
    return image ? qo::Reference<ilVQMemoryImg>(image->memImg()) : nullptr;
}

void TpPaneGenericItemRep::resetDirty()
{
    update(nullptr);
}
