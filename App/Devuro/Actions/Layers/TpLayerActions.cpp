#include "TpLayerActions.h"

#include "PaintManager.h"
#include "TpActionSupport.h"
#include "TpChangeBackgroundCommand.h"
#include "TpChangeLayerCommand.h"
#include "TpLayerTransparencyCommand.h"
#include "qoArray.h"
#include "qoDictionary.h"
#include "qoNumberValue.h"

namespace {

using TpActionSupport::baseProperties;
using TpActionSupport::create;
using TpActionSupport::readBool;
using TpActionSupport::readInt;

void readUnsigned(qoDictionary* properties, const wchar_t* key, unsigned int& field)
{
    if (qoNumberValue* value = properties->numberValueForKey(key))
        field = value->unsignedIntValue();
}

} // namespace

TpLayerTransparencyAction::TpLayerTransparencyAction(float opacity, const qo::vector<float>& oldOpacities,
                                                     const qo::vector<int>& layers)
    : m_opacity(opacity), m_oldOpacities(oldOpacities), m_layers(layers)
{
}

qoAction* TpLayerTransparencyAction::createInstance(qoDictionary* properties,
                                                    const qo::vector<qoActionEvent*>& events)
{
    return create<TpLayerTransparencyAction>(properties, events);
}

void TpLayerTransparencyAction::setProperties(qoDictionary* properties)
{
    qoAction::setProperties(properties);
    if (qoNumberValue* value = properties->numberValueForKey(L"transparency"))
        m_opacity = value->floatValue();
    if (qoArray* old = properties->arrayForKey(L"oldTransparency")) {
        m_oldOpacities.clear();
        for (int i = 0; i < old->count(); ++i)
            if (qoNumberValue* value = old->numberValueAtIndex(i))
                m_oldOpacities.push_back(value->floatValue());
    }
    if (qoArray* layers = properties->arrayForKey(L"layerIndex")) {
        m_layers.clear();
        for (int i = 0; i < layers->count(); ++i)
            if (qoNumberValue* value = layers->numberValueAtIndex(i))
                m_layers.push_back(value->intValue());
    }
}

qoDictionary* TpLayerTransparencyAction::properties()
{
    qoDictionary* values = baseProperties(*this);
    values->setValueForKey(L"transparency", new qoNumberValue(m_opacity));
    qoArray* old = new qoArray();
    for (float opacity : m_oldOpacities)
        old->addValue(new qoNumberValue(opacity));
    values->setValueForKey(L"oldTransparency", old);
    qoArray* layers = new qoArray();
    for (int layer : m_layers)
        layers->addValue(new qoNumberValue(layer));
    values->setValueForKey(L"layerIndex", layers);
    return values;
}

bool TpLayerTransparencyAction::performAction()
{
    // Written as a range test so that NaN is refused too.
    if (!(m_opacity >= 0.0f && m_opacity <= 1.0f))
        return false;
    return TpLayerTransparencyCommand::performCommand(m_opacity, m_oldOpacities, m_layers, nullptr, true);
}

TpChangeLayerAction::TpChangeLayerAction(bool makeCurrent, int stack, int index, int oldStack, int oldIndex)
    : m_makeCurrent(makeCurrent), m_index(index), m_stack(stack), m_oldIndex(oldIndex), m_oldStack(oldStack)
{
}

qoAction* TpChangeLayerAction::createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events)
{
    return create<TpChangeLayerAction>(properties, events);
}

void TpChangeLayerAction::setProperties(qoDictionary* properties)
{
    qoAction::setProperties(properties);
    readBool(properties, L"makeCurrent", m_makeCurrent);
    readInt(properties, L"layerIndex", m_index);
    readInt(properties, L"currentLayerStackHandle", m_stack);
    readInt(properties, L"oldLayerIndex", m_oldIndex);
    readInt(properties, L"oldLayerStackHandle", m_oldStack);
}

qoDictionary* TpChangeLayerAction::properties()
{
    qoDictionary* values = baseProperties(*this);
    values->setValueForKey(L"makeCurrent", new qoNumberValue(m_makeCurrent));
    values->setValueForKey(L"layerIndex", new qoNumberValue(m_index));
    values->setValueForKey(L"currentLayerStackHandle", new qoNumberValue(m_stack));
    values->setValueForKey(L"oldLayerIndex", new qoNumberValue(m_oldIndex));
    values->setValueForKey(L"oldLayerStackHandle", new qoNumberValue(m_oldStack));
    return values;
}

bool TpChangeLayerAction::performAction()
{
    if (m_index == -1)
        return false;
    if (!m_makeCurrent)
        return true;
    // A layer the stack does not hold would leave nothing current to return
    // to on undo.
    if (m_index < 1 || m_index > PaintCore.GetLayerCount(m_stack, true) ||
        !PaintCore.GetLayerHandle(m_index, m_stack, true))
        return false;
    return TpChangeLayerCommand::performCommand(m_oldStack, m_oldIndex, m_stack, m_index, nullptr);
}

TpChangeBackgroundAction::TpChangeBackgroundAction(const PaintColor& newColor, bool newState,
                                                   const PaintColor& oldColor, bool oldState)
    : m_oldState(oldState), m_oldColor(oldColor.GetABGR()), m_newState(newState), m_newColor(newColor.GetABGR())
{
}

qoAction* TpChangeBackgroundAction::createInstance(qoDictionary* properties,
                                                   const qo::vector<qoActionEvent*>& events)
{
    return create<TpChangeBackgroundAction>(properties, events);
}

void TpChangeBackgroundAction::setProperties(qoDictionary* properties)
{
    qoAction::setProperties(properties);
    readBool(properties, L"oldState", m_oldState);
    readUnsigned(properties, L"oldColor", m_oldColor);
    readBool(properties, L"newState", m_newState);
    readUnsigned(properties, L"newColor", m_newColor);
}

qoDictionary* TpChangeBackgroundAction::properties()
{
    qoDictionary* values = baseProperties(*this);
    values->setValueForKey(L"oldState", new qoNumberValue(m_oldState));
    values->setValueForKey(L"oldColor", new qoNumberValue(m_oldColor));
    values->setValueForKey(L"newState", new qoNumberValue(m_newState));
    values->setValueForKey(L"newColor", new qoNumberValue(m_newColor));
    return values;
}

bool TpChangeBackgroundAction::performAction()
{
    PaintColor newColor, oldColor;
    newColor.SetABGR(m_newColor);
    oldColor.SetABGR(m_oldColor);
    // The layer pane redraws its background row when it follows the
    // document's change notice.
    return TpChangeBackgroundCommand::performCommand(m_newState, newColor, m_oldState, oldColor);
}
