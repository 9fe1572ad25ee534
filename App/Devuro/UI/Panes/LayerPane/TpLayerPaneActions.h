#pragma once

#include "qoAction.h"
#include "qoIString.h"
#include "qoReference.h"
#include "qoVector.h"

class ilVQMemoryImg;

// The recordable operations of the layer pane, carried out by its
// controller, and the renaming of a layer.

// "LayersEditorOperation": a layer command ("operation", a command id) on
// the listed layers ("layerIndex") of the stack ("LayerStackHandle"), with
// the RTF text of a new text layer ("textRtf").
class TpLayersEditorOperationAction : public qoAction
{
public:
    TpLayersEditorOperationAction() = default;
    TpLayersEditorOperationAction(int operation, const qo::vector<int>& layers, int stack,
                                  const qoString::IString& text);
    static qoAction* createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events);
    // False for no command (-1), no layers, or one the controller refuses
    // (a stack or layer that is not there, an unknown command).
    bool performAction() override;
    qoString::CString stringName() const override { return "LayersEditorOperation"; }
    void setProperties(qoDictionary* properties) override;
    qoDictionary* properties() override;

    int operation() const { return m_operation; }
    const qo::vector<int>& layers() const { return m_layers; }
    int stack() const { return m_stack; }

private:
    int m_operation = -1;
    qo::vector<int> m_layers;
    int m_stack = -2; // the current stack when a recording lacks it
    qoString::IString m_text;
};

// "ReorderLayers": the listed layers ("sourceLayerCount" and "layer1",
// "layer2", …) dropped at "destinationLayerIndex" in the manner of
// "movingLayerStatus" (0 to 4).
class TpReorderLayersAction : public qoAction
{
public:
    TpReorderLayersAction() = default;
    TpReorderLayersAction(const qo::vector<int>& layers, int destination, int status);
    static qoAction* createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events);
    // False for no layers.
    bool performAction() override;
    qoString::CString stringName() const override { return "ReorderLayers"; }
    void setProperties(qoDictionary* properties) override;
    qoDictionary* properties() override;

    const qo::vector<int>& layers() const { return m_layers; }
    int status() const { return m_status; }

private:
    qo::vector<int> m_layers;
    int m_destination = -1;
    int m_status = 0;
};

// "TpSelectLayer": the pane's rows selected from the current one to
// "ShiftSelectLayerIndex".
class TpSelectLayerAction : public qoAction
{
public:
    explicit TpSelectLayerAction(int layer = -1) : m_layer(layer) {}
    static qoAction* createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events);
    bool performAction() override;
    qoString::CString stringName() const override { return "TpSelectLayer"; }
    void setProperties(qoDictionary* properties) override;
    qoDictionary* properties() override;

private:
    int m_layer;
};

// "TpToggleSelectLayer": the pane's row of "LayerIndex" in or out of the
// selection.
class TpToggleSelectLayerAction : public qoAction
{
public:
    TpToggleSelectLayerAction(int layer = -1, int stack = -1) : m_layer(layer), m_stack(stack) {}
    static qoAction* createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events);
    bool performAction() override;
    qoString::CString stringName() const override { return "TpToggleSelectLayer"; }
    void setProperties(qoDictionary* properties) override;
    qoDictionary* properties() override;

private:
    int m_layer;
    int m_stack;
};

// "RenameLayer": the layer of "layerIndex" in the current stack gets the
// name "layerText", the picture "layerImage" beside it, and shows its name
// ("textVisible") and thumbnail ("thumbnailVisible") as given.
class TpRenameLayerAction : public qoAction
{
public:
    TpRenameLayerAction();
    TpRenameLayerAction(bool textVisible, bool thumbnailVisible, const qoString::IString& name, ilVQMemoryImg* image,
                        int layer);
    ~TpRenameLayerAction() override;
    static qoAction* createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events);
    // False without an image or without a layer at the index.
    bool performAction() override;
    qoString::CString stringName() const override { return "RenameLayer"; }
    void setProperties(qoDictionary* properties) override;
    qoDictionary* properties() override;

private:
    bool m_textVisible = false;
    bool m_thumbnailVisible = false;
    qoString::IString m_name;
    qo::Reference<ilVQMemoryImg> m_image;
    int m_layer = -1;
};
