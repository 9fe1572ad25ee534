/*
 * Converts paint colours with float channels into toolkit colours and hands them to the base rep,
 * one for each state.
 */
#include "TpPaneItemColorRep.h"

namespace {

int toByte(float channel)
{
    // Adding 0.5 before the cast rounds to nearest: 0.5 gives 128 and 1.0 gives 255. The mask
    // wraps and does not clamp, so 2.0 gives 510 and then 254.
    return int(channel * 255.0f + 0.5f) & 0xff;
}

} // namespace

TpPaneItemColorRep::TpPaneItemColorRep(const qoString::CString& name) : GenericLayoutItemRep(name)
{
}

TpPaneItemColorRep::TpPaneItemColorRep(const qoString::CString& name, const PaintColor& colour)
    : GenericLayoutItemRep(name)
{
    setColors(colour, colour, colour, colour);
}

TpPaneItemColorRep::~TpPaneItemColorRep() = default;

qo::Reference<qoUI::Color> TpPaneItemColorRep::toColor(const PaintColor& colour)
{
    return qoUI::Color::fromRGBA(toByte(colour.r), toByte(colour.g), toByte(colour.b), toByte(colour.a));
}

void TpPaneItemColorRep::setColors(const PaintColor& normal, const PaintColor& over, const PaintColor& pressed,
                                   const PaintColor& disabled)
{
    // The references hold the new colours alive while their raw pointers are passed on.
    const qo::Reference<qoUI::Color> n = toColor(normal), o = toColor(over), p = toColor(pressed),
                                     d = toColor(disabled);
    GenericLayoutItemRep::setColors(n.get(), o.get(), p.get(), d.get());
}
