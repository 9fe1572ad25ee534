/*
 * Makes each button state's image from one shared icon and, for over and pressed, a background
 * loaded by name. stateImage(EState) builds and caches a result on first demand; stateImage()
 * calls it before the base chooses what to show. Setting new names or calling reset drops the
 * icon, so later demands build from fresh resources.
 */
#include "TpPaneItemBlendingRep.h"

#include "ImageBlenderUtil.h"
#include "TpPaneResources.h"

namespace {

constexpr float kDisabledOpacity = 0.3f;

} // namespace

TpPaneItemBlendingRep::TpPaneItemBlendingRep(const qoString::CString& name) : GenericLayoutItemRep(name)
{
}

TpPaneItemBlendingRep::TpPaneItemBlendingRep(const qoString::CString& name, const qoString::IString& icon,
                                             const qoString::IString& overBackground,
                                             const qoString::IString& pressedBackground)
    : GenericLayoutItemRep(name)
{
    setImages(icon, overBackground, pressedBackground);
}

TpPaneItemBlendingRep::~TpPaneItemBlendingRep() = default;

void TpPaneItemBlendingRep::setImages(const qoString::IString& icon, const qoString::IString& overBackground,
                                      const qoString::IString& pressedBackground)
{
    m_names[kNormal] = icon;
    m_names[kOver] = overBackground;
    m_names[kPressed] = pressedBackground;
    reset();
}

void TpPaneItemBlendingRep::reset()
{
    // The icon is kept apart from the base's cached images, so the base's reset alone would leave
    // the old one in use after new names are set.
    m_icon = nullptr;
    GenericLayoutItemRep::reset();
}

qo::Reference<ilVQMemoryImg> TpPaneItemBlendingRep::loadImage(EState state)
{
    const int slot = state >= kNormal && state <= kDisabled ? state : kNormal;
    return TpPaneResources::loadMemImage(m_names[slot]);
}

qo::Reference<qoUI::Image> TpPaneItemBlendingRep::stateImage(EState state)
{
    if (qoUI::Image* cached = cachedImage(state))
        return cached;
    // Loaded once and used for all states. Without an icon no state has an image, even if its
    // background exists.
    if (!m_icon)
        m_icon = loadImage(kNormal);
    if (!m_icon)
        return nullptr;
    qo::Reference<ilVQMemoryImg> made;
    switch (state) {
    case kOver:
    case kPressed: {
        qo::Reference<ilVQMemoryImg> background = loadImage(state);
        // Without a background made stays null, and stateImage() turns to the normal icon instead.
        if (background)
            made = ImageBlenderUtil::blendWith(m_icon.get(), background.get());
        break;
    }
    case kDisabled:
        made = ImageBlenderUtil::setOpacityTo(m_icon.get(), kDisabledOpacity);
        break;
    default:
        made = m_icon;
        break;
    }
    qo::Reference<qoUI::Image> image = TpPaneResources::wrap(made.get());
    if (image)
        cacheImage(state, image.get());
    return image;
}

qoUI::Image* TpPaneItemBlendingRep::stateImage()
{
    if (!stateImage(state()))
        stateImage(kNormal);
    return GenericLayoutItemRep::stateImage();
}
