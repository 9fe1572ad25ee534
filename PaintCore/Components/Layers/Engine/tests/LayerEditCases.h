/*
 * Gives layer-stack tests a stack with varied content and a table of named edits to run on it.
 * SetUp builds the tree, then hides a layer and adds pixels, text and a selection, so that edits
 * which show, clear or replace have something to act on. layerModelEdits returns closures without
 * running them; each acts on the LayerStack passed to it. Many address layers by fixed index, so
 * they expect the layout SetUp leaves.
 */
#pragma once

#include <functional>
#include <vector>

#include "StackTestSupport.h"

// One edit of a layer stack, named for the failure message.
struct StackEdit
{
    const char* name;
    // Adding or deleting layers can shift the indices other edits use, so run each edit on a
    // freshly prepared stack.
    std::function<void(LayerStack&)> edit;
};

class LayerEditTest : public StackTest
{
protected:
    // A, G (x, y hidden), B with a mask riding on it; pixels, a stencil, a
    // text object and a selection.
    void SetUp() override
    {
        StackTest::SetUp();
        buildTree();
        add("mask", 5, nullptr, 1);
        layer(y)->SetActive(false, kLayerActiveUser);
        fillBox(layer(a)->GetImage(), ilTile(0, 0, 0, 130, 40, 1), 0xff2040c0u);
        // The tile takes an origin, then an extent: this box spans x from -20 to 29 and y from 10
        // to 59, so it includes negative coordinates.
        fillBox(layer(x)->GetImage(), ilTile(-20, 10, 0, 50, 50, 1), 0x80400000u);
        // Nonzero, so that writing 0 over these pixels counts as a change.
        fillBox(layer(b)->GetStencil(), ilTile(0, 0, 0, 16, 16, 1), 0x40u);
        // Without selected pixels, clearing the selection would change nothing.
        fillBox(m_stack->GetSelectionMaskLayer()->GetImage(), ilTile(5, 5, 0, 10, 10, 1), 0xffu);
        const char* words[] = {"caption"};
        m_stack->SetLayerTextObject(new LayerTextObj(words, nullptr, 1, 1, 1, 0, LayerTextObj::Point(3, 4)), 1);
        // The edit that sets the current layer picks index 5, so starting at 2 makes it a real
        // change.
        m_stack->SetCurrentLayer(2, false, false, true);
    }

    // An edit of every kind the layer model has, each of which changes the
    // stack built above.
    std::vector<StackEdit> layerModelEdits()
    {
        // Closures that use this capture the reference by value, which keeps the image alive after
        // the function returns.
        qo::Reference<ilSmartImage> source = colourImage(4);
        fillBox(source.get(), ilTile(0, 0, 0, 8, 8, 1), 0xffffffffu);
        // The locals shadow the members so that [=] copies their values now; naming the members
        // would capture this and read them when the edit runs.
        void* g = this->g;
        void* b = this->b;
        return {
            {"add a layer from an image",
             [=](LayerStack& s) { s.AddLayer(source.get(), nullptr, false, false, false, false, ShapeType(0), 1, true, 3,
                                             4, false, nullptr, true); }},
            {"add a mask", [=](LayerStack& s) { s.AddLayer(colourImage(1).get(), nullptr, false, false, false, false,
                                                           ShapeType(0), 1, false, 0, 0, false, nullptr, true); }},
            {"add a layer into a group", [=](LayerStack& s) { s.AddLayer(colourImage(4).get(), nullptr, false, false,
                                                                         false, false, ShapeType(0), 1, false, 0, 0,
                                                                         false, g, true); }},
            {"add a group", [](LayerStack& s) { s.AddLayerGroup(text("New"), nullptr, -2, true); }},
            {"delete the current layer", [](LayerStack& s) { s.DeleteCurrentLayer(kCurrentLayerHandle, true); }},
            {"delete a layer with its mask", [=](LayerStack& s) { s.DeleteCurrentLayer(b, true); }},
            {"delete several", [](LayerStack& s) { s.DeleteLayers(qo::vector<int>{1, 4}, false, true); }},
            {"delete the hidden layers", [](LayerStack& s) { s.DeleteInvisibleLayers(false, true); }},
            {"delete all", [](LayerStack& s) { s.DeleteAllLayers(); }},
            {"name", [](LayerStack& s) { s.SetLayerName(text("Other"), 3); }},
            {"name by handle", [=](LayerStack& s) { s.SetLayerName(text("Other"), g); }},
            {"metadata", [](LayerStack& s) { s.setLayerMetadataStr("kept", 1); }},
            {"flags", [](LayerStack& s) { s.setLayerFlags(0x204, 5); }},
            {"blend mode", [](LayerStack& s) { s.setLayerBlendMode(kPSDBlendScreen, 4); }},
            {"colour label", [](LayerStack& s) { s.setLayerColorLabel(6, 4); }},
            {"opacity", [](LayerStack& s) { s.SetLayerOpacity(2, 0.25f); }},
            {"visibility", [](LayerStack& s) { s.SetLayerActive(3, true, kLayerActiveUser); }},
            {"lock", [](LayerStack& s) { s.SetLayerLocked(4, true); }},
            {"channel lock", [](LayerStack& s) { s.SetChannelLock(1, 1); }},
            {"current layer", [](LayerStack& s) { s.SetCurrentLayer(5, true, false, true); }},
            {"text object", [](LayerStack& s) {
                 const char* words[] = {"changed", "twice"};
                 s.SetLayerTextObject(new LayerTextObj(words, nullptr, 2, 2, 2, 90, LayerTextObj::Point()), 1);
             }},
            {"background colour", [](LayerStack& s) { s.SetBackgroundColor(PaintColor(0, 0.5f, 1, 1), true, true); }},
            {"background off", [](LayerStack& s) { s.SetBackgroundColorOn(false, true); }},
            {"selection cleared", [](LayerStack& s) { s.ClearSelectionMask(); }},
            {"pixels of a layer", [](LayerStack& s) {
                 // Writes straight into the layer's image instead of calling a stack method that
                 // edits. The layer is looked up when the edit runs, so the pixels land in the
                 // stack passed in.
                 fillBox(s.GetLayerFromIndex(2, true)->GetImage(), ilTile(0, 0, 0, 30, 30, 1), 0xff00ff00u);
             }},
            {"pixels of a stencil", [](LayerStack& s) {
                 fillBox(s.GetLayerFromIndex(5, true)->GetStencil(), ilTile(0, 0, 0, 4, 4, 1), 0);
             }},
        };
    }
};
