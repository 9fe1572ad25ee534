#pragma once

#include <gtest/gtest.h>

#include <string>

#include "FakeHost.h"
#include "LayerGroup.h"
#include "LayerStack.h"
#include "LayerTestSupport.h"
#include "PaintManager.h"

// A test with the fake host and one canvas of 100 x 80 in PaintCore; the
// paint manager is put back as at start-up afterwards.
class StackTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_slot = PaintCore.AddLayerStack(FakeHost::viewerParms(100, 80));
        ASSERT_NE(m_slot, -1);
        m_stack = PaintCore.GetLayerStack(m_slot);
        host.clearLog();
    }

    void TearDown() override { PaintCore.ResetForTests(); }

    // A new empty layer above the layer at index (-2: the current one), inside
    // group when one is given; named, and returned by handle.
    void* add(const char* name, int index = -2, void* group = nullptr, int channels = 4, bool stencil = false)
    {
        qo::Reference<ilSmartImage> source = channels ? colourImage(channels) : nullptr;
        const int at = m_stack->AddLayer(source.get(), nullptr, false, stencil, false, false, ShapeType(0), index,
                                         false, 0, 0, false, group, true);
        if (at == -1)
            return kNoLayerHandle;
        Layer* layer = m_stack->GetCurrentLayerObject();
        layer->SetLayerName(text(name));
        return layer->GetHandle();
    }

    void* addGroup(const char* name, int index = -2, void* group = nullptr)
    {
        return m_stack->AddLayerGroup(text(name), group, index, true);
    }

    // From the bottom: A, G (x below y), B.
    void buildTree()
    {
        a = add("A");
        g = addGroup("G");
        x = add("x", -2, g);
        y = add("y", -2, g);
        b = add("B", 4);
    }

    Layer* layer(void* handle) const { return m_stack->GetLayerFromHandle(handle); }
    std::string currentName() const { return nameOf(m_stack->GetCurrentLayerObject()); }

    // The tree from the bottom, groups in brackets after their children.
    std::string tree() const { return listText(m_stack->GetFirstLayer()); }

    static std::string listText(Layer* first)
    {
        std::string text;
        for (Layer* l = first; l; l = l->GetNext()) {
            if (!text.empty())
                text += " ";
            if (const LayerGroup* group = LayerGroup::As_LayerGroup(l))
                text += nameOf(l) + "(" + listText(group->GetFirstChild()) + ")";
            else
                text += nameOf(l);
        }
        return text;
    }

    FakeHost host;
    int m_slot = -1;
    LayerStack* m_stack = nullptr;
    void* a = nullptr;
    void* g = nullptr;
    void* x = nullptr;
    void* y = nullptr;
    void* b = nullptr;
};
