/*
 * Turns recorded flips, colour adjustments and quarter turns of the canvas into calls of the
 * matching commands, and writes them back as dictionaries. On replay createInstance builds the
 * action and setProperties fills its members from the keys; performAction then works from the
 * members alone, just as for an action built with constructor arguments. properties() writes the
 * same keys that setProperties reads, so the two must be changed together.
 */
#include "TpCanvasActions.h"

#include <cmath>

#include "TpActionSupport.h"
#include "TpAdjustColorCommand.h"
#include "TpFlipCommand.h"
#include "TpRotateCommand.h"
#include "qoDictionary.h"
#include "qoNumberValue.h"

namespace {

using TpActionSupport::baseProperties;
using TpActionSupport::create;

} // namespace

qoAction* TpFlipAction::createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events)
{
    return create<TpFlipAction>(properties, events);
}

// An absent key leaves the member as it was, so a recording without either key still flips, by the
// values the action was constructed with.
void TpFlipAction::setProperties(qoDictionary* properties)
{
    qoAction::setProperties(properties);
    if (qoNumberValue* value = properties->numberValueForKey(L"flipVertical"))
        m_vertical = value->booleanValue();
    if (qoNumberValue* value = properties->numberValueForKey(L"flipLayerOnly"))
        m_layerOnly = value->booleanValue();
}

qoDictionary* TpFlipAction::properties()
{
    qoDictionary* values = baseProperties(*this);
    values->setValueForKey(L"flipVertical", new qoNumberValue(m_vertical));
    values->setValueForKey(L"flipLayerOnly", new qoNumberValue(m_layerOnly));
    return values;
}

bool TpFlipAction::performAction()
{
    return TpFlipCommand::performCommand(m_vertical, m_layerOnly);
}

TpImageColorAction::TpImageColorAction(int type, float parm1, float parm2, float parm3, bool parm4)
    : m_type(type), m_parms{parm1, parm2, parm3}, m_parm4(parm4)
{
}

qoAction* TpImageColorAction::createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events)
{
    return create<TpImageColorAction>(properties, events);
}

// The count is of leading values: 2 means parm1 and parm2, and 4 takes in the switch parm4. It has
// to agree with what TpAdjustColorCommand::buildParameters reads for the type.
int TpImageColorAction::valuesRead(int type)
{
    switch (type) {
    case TpAdjustColorCommand::kBrightnessContrast: return 2;
    case TpAdjustColorCommand::kHueSaturationLightness: return 3;
    case TpAdjustColorCommand::kColorBalance: return 4;
    default: return 0;
    }
}

void TpImageColorAction::setProperties(qoDictionary* properties)
{
    qoAction::setProperties(properties);
    qoNumberValue* type = properties->numberValueForKey(L"type");
    m_typeGiven = type != nullptr;
    if (type)
        m_type = type->intValue();
    static const wchar_t* const keys[3] = {L"parm1", L"parm2", L"parm3"};
    // Counts afresh, since the member starts at 4 for actions built in code. Reading stops at the
    // first gap: with parm1 and parm3 but no parm2 the count is 1, too few for brightness and
    // contrast.
    m_valuesGiven = 0;
    for (int i = 0; i < 3; ++i) {
        qoNumberValue* value = properties->numberValueForKey(keys[i]);
        if (!value)
            return;
        m_parms[i] = value->floatValue();
        ++m_valuesGiven;
    }
    if (qoNumberValue* value = properties->numberValueForKey(L"parm4")) {
        m_parm4 = value->booleanValue();
        ++m_valuesGiven;
    }
}

qoDictionary* TpImageColorAction::properties()
{
    qoDictionary* values = baseProperties(*this);
    values->setValueForKey(L"type", new qoNumberValue(m_type));
    values->setValueForKey(L"parm1", new qoNumberValue(m_parms[0]));
    values->setValueForKey(L"parm2", new qoNumberValue(m_parms[1]));
    values->setValueForKey(L"parm3", new qoNumberValue(m_parms[2]));
    values->setValueForKey(L"parm4", new qoNumberValue(m_parm4));
    return values;
}

bool TpImageColorAction::performAction()
{
    // The test for a negative type also stops a default-constructed action, whose type is -1
    // although it counts as given.
    if (!m_typeGiven || m_type < 0 || m_valuesGiven < valuesRead(m_type))
        return false;
    for (float value : m_parms)
        if (!std::isfinite(value))
            return false;
    const float values[4] = {m_parms[0], m_parms[1], m_parms[2], m_parm4 ? 1.0f : 0.0f};
    // Types above 4 pass the checks and end in buildParameters' default case, as an inversion. The
    // enum's underlying type is int, so the cast holds for such numbers too.
    return TpAdjustColorCommand::performCommand(static_cast<TpAdjustColorCommand::AdjustType>(m_type), values);
}

qoAction* TpRotateAction::createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events)
{
    return create<TpRotateAction>(properties, events);
}

void TpRotateAction::setProperties(qoDictionary* properties)
{
    qoAction::setProperties(properties);
    if (qoNumberValue* value = properties->numberValueForKey(L"rotateRight"))
        m_right = value->booleanValue();
}

qoDictionary* TpRotateAction::properties()
{
    qoDictionary* values = baseProperties(*this);
    values->setValueForKey(L"rotateRight", new qoNumberValue(m_right));
    return values;
}

bool TpRotateAction::performAction()
{
    return TpRotateCommand::performCommand(m_right);
}
