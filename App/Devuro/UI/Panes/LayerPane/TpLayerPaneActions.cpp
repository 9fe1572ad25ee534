/*
 * Packs layer pane operations as actions that can be written to a property dictionary and restored
 * from it. In each action properties writes the keys that setProperties reads, so a key has to
 * change in both places, and performAction carries out the work. Layer commands, reordering and
 * selection go to the pane controller, which may in turn ask the pane; renaming looks the layer up
 * in the paint engine and runs its own command with the new and the old state. The controller's
 * selection requests travel the same way, by recording one of these actions.
 */
#include "TpLayerPaneActions.h"

#include <string>

#include "PaintManager.h"
#include "TpActionSupport.h"
#include "TpLayerPaneController.h"
#include "TpRenameLayerCommand.h"
#include "ilVQMemoryImg.h"
#include "qoArray.h"
#include "qoDictionary.h"
#include "qoImageValue.h"
#include "qoNumberValue.h"
#include "qoStringValue.h"

namespace {

using TpActionSupport::baseProperties;
using TpActionSupport::create;
using TpActionSupport::readBool;
using TpActionSupport::readInt;

// Positions count from 1, so the first key is "layer1"; the loops that write and read the keys
// both rely on this.
qoString::IString layerKey(int position) { return qoString::IString((L"layer" + std::to_wstring(position)).c_str()); }

} // namespace

TpLayersEditorOperationAction::TpLayersEditorOperationAction(int operation, const qo::vector<int>& layers, int stack,
                                                             const qoString::IString& text)
    : m_operation(operation), m_layers(layers), m_stack(stack), m_text(text)
{
}

qoAction* TpLayersEditorOperationAction::createInstance(qoDictionary* properties,
                                                        const qo::vector<qoActionEvent*>& events)
{
    return create<TpLayersEditorOperationAction>(properties, events);
}

// Restores the action from a recording. The layer list is replaced only if the array is there;
// otherwise the layers given earlier stay.
void TpLayersEditorOperationAction::setProperties(qoDictionary* properties)
{
    qoAction::setProperties(properties);
    readInt(properties, L"operation", m_operation);
    if (qoArray* layers = properties->arrayForKey(L"layerIndex")) {
        m_layers.clear();
        // Entries that are not numbers are skipped, so the restored list can be shorter than the
        // recorded array.
        for (int i = 0; i < layers->count(); ++i)
            if (qoNumberValue* value = layers->numberValueAtIndex(i))
                m_layers.push_back(value->intValue());
    }
    readInt(properties, L"LayerStackHandle", m_stack);
    m_text = properties->stringValueForKey(L"textRtf");
}

// The layers go into one array in their present order, in contrast to TpReorderLayersAction, which
// writes one numbered key per layer.
qoDictionary* TpLayersEditorOperationAction::properties()
{
    qoDictionary* values = baseProperties(*this);
    values->setValueForKey(L"operation", new qoNumberValue(m_operation));
    qoArray* layers = new qoArray();
    for (int layer : m_layers)
        layers->addValue(new qoNumberValue(layer));
    values->setValueForKey(L"layerIndex", layers);
    values->setValueForKey(L"LayerStackHandle", new qoNumberValue(m_stack));
    values->setValueForKey(L"textRtf", new qoStringValue(m_text));
    return values;
}

// An action without a command or layers is refused before the controller is asked; for the rest
// the controller's answer is passed back.
bool TpLayersEditorOperationAction::performAction()
{
    if (m_operation == -1 || m_layers.empty())
        return false;
    return TpLayerPaneController::instance()->performLayerOperation(m_operation, m_layers, m_stack, m_text);
}

// A status outside 0 to 4 becomes 0, so 7 is stored as 0. Together with the test in setProperties
// this keeps m_status a value that performAction can cast to the controller's enum.
TpReorderLayersAction::TpReorderLayersAction(const qo::vector<int>& layers, int destination, int status)
    : m_layers(layers), m_destination(destination), m_status(status >= 0 && status <= 4 ? status : 0)
{
}

qoAction* TpReorderLayersAction::createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events)
{
    return create<TpReorderLayersAction>(properties, events);
}

// Rebuilds the layer list from a count and numbered keys. The old list is cleared even when the
// recording holds no count, which leaves the action without layers and makes performAction refuse
// it.
void TpReorderLayersAction::setProperties(qoDictionary* properties)
{
    qoAction::setProperties(properties);
    int count = 0;
    readInt(properties, L"sourceLayerCount", count);
    m_layers.clear();
    // Gaps and indices below 1 are left out while the order is kept: with a count of 3, "layer1"
    // 5, no "layer2" and "layer3" 2, the list becomes 5, 2.
    for (int position = 1; position <= count; ++position) {
        qoNumberValue* value = properties->numberValueForKey(layerKey(position));
        if (!value)
            continue;
        if (value->intValue() > 0)
            m_layers.push_back(value->intValue());
    }
    readInt(properties, L"destinationLayerIndex", m_destination);
    // Read into a local first, so that a value out of range leaves the status already held; the
    // constructor falls back to 0 instead.
    int status = m_status;
    readInt(properties, L"movingLayerStatus", status);
    if (status >= 0 && status <= 4)
        m_status = status;
}

qoDictionary* TpReorderLayersAction::properties()
{
    qoDictionary* values = baseProperties(*this);
    // The count is what tells setProperties how many keys to look for. Layers 7 and 4 are written
    // as a count of 2, "layer1" 7 and "layer2" 4.
    values->setValueForKey(L"sourceLayerCount", new qoNumberValue(int(m_layers.size())));
    for (int i = 0; i < int(m_layers.size()); ++i)
        values->setValueForKey(layerKey(i + 1), new qoNumberValue(m_layers[i]));
    values->setValueForKey(L"destinationLayerIndex", new qoNumberValue(m_destination));
    values->setValueForKey(L"movingLayerStatus", new qoNumberValue(m_status));
    return values;
}

// Once there are layers the answer is true whatever the move does, as the controller's
// performReorderLayers result is not looked at.
bool TpReorderLayersAction::performAction()
{
    if (m_layers.empty())
        return false;
    TpLayerPaneController::instance()->performReorderLayers(
        m_layers, m_destination, static_cast<TpLayerPaneController::MOVE_LAYER_STATUS>(m_status));
    return true;
}

qoAction* TpSelectLayerAction::createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events)
{
    return create<TpSelectLayerAction>(properties, events);
}

void TpSelectLayerAction::setProperties(qoDictionary* properties)
{
    qoAction::setProperties(properties);
    readInt(properties, L"ShiftSelectLayerIndex", m_layer);
}

qoDictionary* TpSelectLayerAction::properties()
{
    qoDictionary* values = baseProperties(*this);
    values->setValueForKey(L"ShiftSelectLayerIndex", new qoNumberValue(m_layer));
    return values;
}

// The controller hands this on to the pane and answers false when there is none, so replaying the
// action depends on an existing layer pane.
bool TpSelectLayerAction::performAction()
{
    return TpLayerPaneController::instance()->onSelectMultiLayer(m_layer);
}

qoAction* TpToggleSelectLayerAction::createInstance(qoDictionary* properties,
                                                    const qo::vector<qoActionEvent*>& events)
{
    return create<TpToggleSelectLayerAction>(properties, events);
}

// Layer and stack are both needed here, since the row to toggle may belong to a stack other than
// the current one; TpSelectLayerAction records the layer alone.
void TpToggleSelectLayerAction::setProperties(qoDictionary* properties)
{
    qoAction::setProperties(properties);
    readInt(properties, L"LayerIndex", m_layer);
    readInt(properties, L"LayerStackHandle", m_stack);
}

qoDictionary* TpToggleSelectLayerAction::properties()
{
    qoDictionary* values = baseProperties(*this);
    values->setValueForKey(L"LayerIndex", new qoNumberValue(m_layer));
    values->setValueForKey(L"LayerStackHandle", new qoNumberValue(m_stack));
    return values;
}

bool TpToggleSelectLayerAction::performAction()
{
    return TpLayerPaneController::instance()->onToggleSelected(m_layer, m_stack);
}

TpRenameLayerAction::TpRenameLayerAction() = default;

// m_image is a counted reference, so the picture stays alive for as long as the action does, even
// if the caller lets go of it.
TpRenameLayerAction::TpRenameLayerAction(bool textVisible, bool thumbnailVisible, const qoString::IString& name,
                                         ilVQMemoryImg* image, int layer)
    : m_textVisible(textVisible), m_thumbnailVisible(thumbnailVisible), m_name(name), m_image(image), m_layer(layer)
{
}

TpRenameLayerAction::~TpRenameLayerAction() = default;

qoAction* TpRenameLayerAction::createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events)
{
    return create<TpRenameLayerAction>(properties, events);
}

// Restores the name and picture without keeping earlier values: a recording without them replaces
// what the action held.
void TpRenameLayerAction::setProperties(qoDictionary* properties)
{
    qoAction::setProperties(properties);
    readBool(properties, L"textVisible", m_textVisible);
    readBool(properties, L"thumbnailVisible", m_thumbnailVisible);
    m_name = properties->stringValueForKey(L"layerText");
    // A missing value, or one of another kind, gives a null image here, and performAction then
    // refuses the rename.
    qoImageValue* image = dynamic_cast<qoImageValue*>(properties->valueForKey(L"layerImage"));
    m_image = image ? image->image() : nullptr;
    readInt(properties, L"layerIndex", m_layer);
}

qoDictionary* TpRenameLayerAction::properties()
{
    qoDictionary* values = baseProperties(*this);
    values->setValueForKey(L"textVisible", new qoNumberValue(m_textVisible));
    values->setValueForKey(L"thumbnailVisible", new qoNumberValue(m_thumbnailVisible));
    values->setValueForKey(L"layerText", new qoStringValue(m_name));
    values->setValueForKey(L"layerImage", new qoImageValue(m_image.get()));
    values->setValueForKey(L"layerIndex", new qoNumberValue(m_layer));
    return values;
}

// Checks the layer, gathers its present state and passes the new and old values to the command in
// pairs: name shown, thumbnail shown, name, picture.
bool TpRenameLayerAction::performAction()
{
    // Layer indices run from 1 to the count, children included. With three layers 1 to 3 pass,
    // while 0, 4 and the default of -1 are refused.
    if (!m_image || m_layer < 1 || m_layer > PaintCore.GetLayerCount(-2, true))
        return false;
    // Two values mean that there is no layer, null and kNoLayerHandle, and both must be caught
    // before the handle is used for the flags and the picture.
    void* handle = PaintCore.GetLayerHandle(m_layer, -2, true);
    if (!handle || handle == kNoLayerHandle)
        return false;
    // Name and thumbnail visibility are bits in the layer's flags; comparing the masked value with
    // 0 turns each into the bool the command takes.
    const std::uint32_t flags = PaintCore.GetLayerFlags(handle, -2);
    ilImage* aux = PaintCore.GetLayerAuxImage(handle, -2);
    // A layer without a picture gives a null old image, which is passed on as such. The reference
    // keeps the wrapper alive until the command has returned.
    qo::Reference<ilVQMemoryImg> oldImage(aux ? new ilVQMemoryImg(aux) : nullptr);
    return TpRenameLayerCommand::performCommand(
        m_textVisible, (flags & TpRenameLayerCommand::kNameTextShown) != 0, m_thumbnailVisible,
        (flags & TpRenameLayerCommand::kThumbnailShown) != 0, m_name, PaintCore.GetLayerName(m_layer, -2),
        m_image.get(), oldImage.get(), m_layer);
}
