/*
 * Gives each of the bar's reps a name made from a kind and an id, passes that name on with the
 * images or the colour to the pane's rep beneath, and keeps the id apart so that it reads back as
 * a number.
 */
#include "TpToolPaneItemReps.h"

#include <string>

namespace {

// Id 7 of the kind "TpToolPaneItemColorRep" gives "TpToolPaneItemColorRep.7".
qoString::CString repName(const char* kind, unsigned int id)
{
    return qoString::CString((std::string(kind) + "." + std::to_string(id)).c_str());
}

} // namespace

TpToolPaneItemImageRep::TpToolPaneItemImageRep(unsigned int id, const qoString::IString& normal,
                                               const qoString::IString& over, const qoString::IString& pressed,
                                               const qoString::IString& disabled)
    : TpPaneGenericItemRep(repName("TpToolPaneItemImageRep", id), normal, over, pressed, disabled), m_id(id)
{
}

// The kind is the image rep's, so a button and an image rep with equal ids get equal names.
TpToolPaneItemBlendingRep::TpToolPaneItemBlendingRep(unsigned int id, const qoString::IString& icon,
                                                     const qoString::IString& over, const qoString::IString& pressed)
    : TpPaneItemBlendingRep(repName("TpToolPaneItemImageRep", id), icon, over, pressed), m_id(id)
{
}

TpToolPaneItemColorRep::TpToolPaneItemColorRep(unsigned int id, const PaintColor& colour)
    : TpPaneItemColorRep(repName("TpToolPaneItemColorRep", id), colour), m_id(id)
{
}
