/*
 * Sets up PaintCore with one canvas and adds named layers and groups to it, or to another stack by
 * slot. Both add methods answer kNoLayerHandle when the slot has no stack.
 */
#include "HeadlessEngine.h"

#include "Layer.h"
#include "LayerStack.h"
#include "PaintManager.h"
#include "ShapeType.h"
#include "qoIString.h"

namespace {

LayerStack* stackAt(int slot) { return PaintCore.GetLayerStack(slot); }

} // namespace

HeadlessEngine::HeadlessEngine(int width, int height)
{
    m_slot = PaintCore.AddLayerStack(FakeHost::viewerParms(width, height));
    m_host.clearLog();
}

// The reset runs before m_host is destroyed, as members go after the destructor's body.
HeadlessEngine::~HeadlessEngine() { PaintCore.ResetForTests(); }

LayerStack* HeadlessEngine::layerStack() const { return stackAt(m_slot); }

void* HeadlessEngine::addLayer(const char* name, ilImage* image, void* group, int stack)
{
    LayerStack* target = stackAt(stack == -1 ? m_slot : stack);
    if (!target)
        return kNoLayerHandle;
    const int at = target->AddLayer(image, nullptr, false, false, false, false, ShapeType(0), -2, false, 0, 0,
                                    false, group, true);
    if (at == -1)
        return kNoLayerHandle;
    // AddLayer answers an index, not the layer, so the new layer is reached as the stack's current
    // one.
    Layer* layer = target->GetCurrentLayerObject();
    layer->SetLayerName(qoString::IString(name, qoString::UTF8));
    return layer->GetHandle();
}

void* HeadlessEngine::addGroup(const char* name, void* group, int stack)
{
    LayerStack* target = stackAt(stack == -1 ? m_slot : stack);
    if (!target)
        return kNoLayerHandle;
    return target->AddLayerGroup(qoString::IString(name, qoString::UTF8), group, -2, true);
}
