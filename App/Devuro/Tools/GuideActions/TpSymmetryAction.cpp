/*
 * Applies a set of symmetry settings to the tool behind TpSymmetryToolLink and reports changes to
 * NetworkPort. setProperties fills the parameter block from a dictionary and notes whether the
 * radial keys were there, properties() writes the block out under the same keys, and performAction
 * picks the settings to apply by the bits of the action type. Bits combine, so 0x3 sets the centre
 * and then the X symmetry.
 */
#include "TpSymmetryAction.h"

#include "NetworkPort.h"
#include "TpSymmetryToolLink.h"
#include "qoDictionary.h"
#include "qoNumberValue.h"

namespace {

// A missing key leaves the field as it was; the result tells whether the key was found, which the
// caller needs for the radial switch.
bool readBool(qoDictionary* properties, const wchar_t* key, bool& field)
{
    qoNumberValue* value = properties->numberValueForKey(key);
    if (value)
        field = value->booleanValue();
    return value != nullptr;
}

void readFloat(qoDictionary* properties, const wchar_t* key, float& field)
{
    if (qoNumberValue* value = properties->numberValueForKey(key))
        field = value->floatValue();
}

bool readInt(qoDictionary* properties, const wchar_t* key, int& field)
{
    qoNumberValue* value = properties->numberValueForKey(key);
    if (value)
        field = value->intValue();
    return value != nullptr;
}

// The value is -1 for a setting reported through apply, and the section count for kReportSections.
void report(unsigned int bit, int value) { tpPort<NetworkPort>().symmetryEvent(bit, value); }

} // namespace

qoAction* TpSymmetryAction::createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events)
{
    TpSymmetryAction* action = new TpSymmetryAction();
    if (properties)
        action->setProperties(properties);
    if (!events.empty())
        action->setEvents(events);
    return action;
}

void TpSymmetryAction::setProperties(qoDictionary* properties)
{
    qoAction::setProperties(properties);
    // Without this key a new action keeps type 0, so performAction changes no setting yet returns
    // true when the tool is there.
    readInt(properties, L"ActionType", m_parms.actionType);
    readBool(properties, L"XSymmetry", m_parms.xSymmetry);
    readBool(properties, L"YSymmetry", m_parms.ySymmetry);
    readBool(properties, L"StopAtCenter", m_parms.stopAtCenter);
    readBool(properties, L"Locked", m_parms.locked);
    readBool(properties, L"Visible", m_parms.visible);
    readBool(properties, L"CenterByDefault", m_parms.centerByDefault);
    readFloat(properties, L"CenterX", m_parms.centerX);
    readFloat(properties, L"CenterY", m_parms.centerY);
    // These two flags start as true, so an action built from parameters applies its radial values;
    // once a dictionary is read, they follow the presence of the keys.
    m_radialGiven = readBool(properties, L"RadialSymmetry", m_parms.radialSymmetry);
    m_sectionsGiven = readInt(properties, L"RadialSections", m_parms.radialSections);
}

qoDictionary* TpSymmetryAction::properties()
{
    // The base class may return no dictionary, so one is made before the keys are added.
    qoDictionary* values = qoAction::properties();
    if (!values)
        values = new qoDictionary();
    values->setValueForKey(L"ActionType", new qoNumberValue(m_parms.actionType));
    values->setValueForKey(L"XSymmetry", new qoNumberValue(m_parms.xSymmetry));
    values->setValueForKey(L"YSymmetry", new qoNumberValue(m_parms.ySymmetry));
    values->setValueForKey(L"StopAtCenter", new qoNumberValue(m_parms.stopAtCenter));
    values->setValueForKey(L"Locked", new qoNumberValue(m_parms.locked));
    values->setValueForKey(L"Visible", new qoNumberValue(m_parms.visible));
    values->setValueForKey(L"CenterByDefault", new qoNumberValue(m_parms.centerByDefault));
    values->setValueForKey(L"CenterX", new qoNumberValue(m_parms.centerX));
    values->setValueForKey(L"CenterY", new qoNumberValue(m_parms.centerY));
    values->setValueForKey(L"RadialSymmetry", new qoNumberValue(m_parms.radialSymmetry));
    values->setValueForKey(L"RadialSections", new qoNumberValue(m_parms.radialSections));
    return values;
}

bool TpSymmetryAction::performAction()
{
    TpSymmetryToolLink& tool = TpSymmetryToolLink::theOne();
    if (!tool.hasSymmetryTool())
        return false;
    const int bits = m_parms.actionType;
    // The setting is made first and reported after it: type 0x12 sets X symmetry and reports 2,
    // then sets stop at centre and reports 16.
    const auto apply = [&](int bit, const auto& effect) {
        if (bits & bit) {
            effect();
            report(unsigned(bit), -1);
        }
    };
    // Activation and deactivation are not reported here and run ahead of the settings, so 0x81
    // activates the tool and then sets its centre.
    if (bits & kInit)
        tool.performInit();
    if (bits & kExit)
        tool.performExit();
    apply(kCenter, [&] { tool.setCenter(m_parms.centerX, m_parms.centerY, m_parms.centerByDefault); });
    apply(kXSymmetry, [&] { tool.setXSymmetry(m_parms.xSymmetry); });
    apply(kYSymmetry, [&] { tool.setYSymmetry(m_parms.ySymmetry); });
    if (m_radialGiven)
        apply(kRadialSymmetry, [&] { tool.setRadialSymmetry(m_parms.radialSymmetry); });
    // Setting the count sends no report from here. 0x200 sets it, 0x400 alone reports the tool's
    // current count, and 0x600 acts like 0x200, even when the recording has no count and nothing
    // is set.
    if ((bits & kRadialSections) && m_sectionsGiven)
        tool.setRadialSymmetrySections(m_parms.radialSections);
    else if (!(bits & kRadialSections) && (bits & kReportSections))
        report(kReportSections, tool.radialSymmetrySections());
    apply(kStopAtCenter, [&] { tool.setStopAtCenter(m_parms.stopAtCenter); });
    apply(kLocked, [&] { tool.setLocked(m_parms.locked); });
    apply(kVisible, [&] { tool.setVisible(m_parms.visible); });
    return true;
}
