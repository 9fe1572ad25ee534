/*
 * Picks the image and color a layout item shows from slots kept per state. setImages() and
 * setColors() fill the slots and mark the rep dirty; update() then hands the current state's
 * entries to the base rep before the base updates. An empty slot falls back to the normal one.
 */
#include "qoUIGenericLayoutItemRep.h"

#include "ilVQMemoryImg.h"

namespace qoUI {

GenericLayoutItemRep::GenericLayoutItemRep(const qoString::CString& name) : WindowLayoutItemRep(name)
{
}

GenericLayoutItemRep::~GenericLayoutItemRep() = default;

GenericLayoutItemRep* GenericLayoutItemRep::asGenericLayoutItemRep(WindowLayoutItemRep* rep)
{
    return rep && rep->isGeneric() ? static_cast<GenericLayoutItemRep*>(rep) : nullptr;
}

void GenericLayoutItemRep::reset()
{
    WindowLayoutItemRep::reset();
    // Only the images are let go; the color slots keep their values.
    for (qo::Reference<Image>& image : m_images)
        image = nullptr;
}

void GenericLayoutItemRep::update(const WindowLayoutItem* item)
{
    if (!isDirty())
        return;
    // With neither a state entry nor a normal one, the setter is skipped and the earlier value
    // stays.
    if (Color* c = stateColor())
        setColor(c);
    if (Image* i = stateImage())
        setImage(i);
    WindowLayoutItemRep::update(item);
}

void GenericLayoutItemRep::setImageDrawKind(EImageDrawKind kind)
{
    m_drawKind = kind;
}

void GenericLayoutItemRep::setImages(Image* normal, Image* over, Image* pressed, Image* disabled)
{
    m_images[kNormal] = normal;
    m_images[kOver] = over;
    m_images[kPressed] = pressed;
    m_images[kDisabled] = disabled;
    markDirty();
}

void GenericLayoutItemRep::setColors(Color* normal, Color* over, Color* pressed, Color* disabled)
{
    m_colors[kNormal] = normal;
    m_colors[kOver] = over;
    m_colors[kPressed] = pressed;
    m_colors[kDisabled] = disabled;
    markDirty();
}

void GenericLayoutItemRep::setImages(ilVQMemoryImg* normal, ilVQMemoryImg* over, ilVQMemoryImg* pressed,
                                     ilVQMemoryImg* disabled)
{
    auto wrap = [](ilVQMemoryImg* m) { return qo::Reference<Image>(m ? new Image(m, 1.0f) : nullptr); };
    // These references hold the new images until the slots have taken theirs; a null input leaves
    // its slot empty.
    const qo::Reference<Image> n = wrap(normal), o = wrap(over), p = wrap(pressed), d = wrap(disabled);
    setImages(n.get(), o.get(), p.get(), d.get());
}

namespace {

// A state outside the four reads as normal.
int slotOf(WindowLayoutItemRep::EState state)
{
    // The result is used as an array index, so an outside value must not pass through.
    return state >= WindowLayoutItemRep::kNormal && state <= WindowLayoutItemRep::kDisabled
               ? state
               : WindowLayoutItemRep::kNormal;
}

} // namespace

Image* GenericLayoutItemRep::cachedImage(EState state) const
{
    return m_images[slotOf(state)].get();
}

void GenericLayoutItemRep::cacheImage(EState state, Image* image)
{
    // Unlike setImages(), this does not mark the rep dirty.
    m_images[slotOf(state)] = image;
}

Image* GenericLayoutItemRep::stateImage()
{
    Image* image = m_images[slotOf(state())].get();
    // With only a normal image set, kPressed finds its slot empty and yields m_images[kNormal];
    // cachedImage(kPressed) would answer null.
    return image ? image : m_images[kNormal].get();
}

Color* GenericLayoutItemRep::stateColor() const
{
    Color* color = m_colors[slotOf(state())].get();
    return color ? color : m_colors[kNormal].get();
}

} // namespace qoUI
