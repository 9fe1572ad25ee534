/*
 * Walks a stack's layer tree once from the bottom, noting the first broken link, parent or handle
 * in a string that ends the walk, then holds the stack's own counts and lookups against what the
 * walk collected. The links are checked first because the later checks follow the same links or
 * rely on the number of layers reached. A failed check returns at once with a message, so a test
 * sees one fault at a time.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "LayerGroup.h"
#include "LayerStack.h"
#include "LayerTestSupport.h"

// The tree's invariants: lists linked both ways with the right parents, the
// top-level count, unique handles, numbering that agrees both ways, a current
// layer inside the tree (or the selection mask, or none), and the selection
// mask outside it.
inline ::testing::AssertionResult soundTree(LayerStack& stack)
{
    std::vector<Layer*> all;
    std::set<void*> handles;
    std::string fault;
    // Held as a std::function because the lambda calls itself for the children of a group; all
    // levels share the fault string, so a fault deep in a group also stops the loops above it.
    std::function<void(Layer*, LayerGroup*)> walk = [&](Layer* first, LayerGroup* parent) {
        Layer* below = nullptr;
        for (Layer* layer = first; layer && fault.empty(); layer = layer->GetNext()) {
            if (layer->GetPrevious() != below)
                fault = "broken previous link at " + nameOf(layer);
            if (layer->GetParent() != parent)
                fault = "wrong parent at " + nameOf(layer);
            if (!handles.insert(layer->GetHandle()).second)
                fault = "handle twice: " + nameOf(layer);
            if (const LayerGroup* group = LayerGroup::As_LayerGroup(layer)) {
                walk(group->GetFirstChild(), const_cast<LayerGroup*>(group));
                Layer* last = group->GetFirstChild();
                // An empty group leaves last null, so its GetLastChild must be null too.
                while (last && last->GetNext())
                    last = last->GetNext();
                if (group->GetLastChild() != last)
                    fault = "wrong last child in " + nameOf(layer);
            }
            all.push_back(layer);
            below = layer;
        }
        // A null parent marks the top level, where below has ended on the topmost layer, or on
        // null for an empty stack.
        if (!parent && fault.empty() && below != stack.GetLastLayer())
            fault = "wrong last layer";
    };
    walk(stack.GetFirstLayer(), nullptr);
    if (!fault.empty())
        return ::testing::AssertionFailure() << fault;
    // For A, G(x y), B the top-level count must be 3, while the count with children, checked next,
    // must be 5.
    int topLevel = 0;
    for (Layer* l = stack.GetFirstLayer(); l; l = l->GetNext())
        ++topLevel;
    if (topLevel != stack.GetLayerCount(false))
        return ::testing::AssertionFailure() << "top-level count " << stack.GetLayerCount(false) << " for "
                                             << topLevel;
    const int count = stack.GetLayerCount(true);
    if (count != int(all.size()))
        return ::testing::AssertionFailure() << "count " << count << " for " << all.size() << " layers";
    // Indices run from 1 to count. Each is turned into a layer, and that layer's index is asked
    // for again both by object and by handle.
    for (int index = 1; index <= count; ++index) {
        Layer* layer = stack.GetLayerFromIndex(index, true);
        if (!layer || stack.GetIndexFromLayer(layer, true) != index ||
            stack.GetLayerIndex(layer->GetHandle(), true) != index || stack.GetLayerFromHandle(layer->GetHandle()) != layer)
            return ::testing::AssertionFailure() << "numbering disagrees at " << index;
    }
    Layer* mask = stack.GetSelectionMaskLayer();
    if (!mask || mask->GetParent() || mask->GetNext() || mask->GetPrevious() || handles.count(mask->GetHandle()))
        return ::testing::AssertionFailure() << "the selection mask is not outside the tree";
    Layer* current = stack.GetCurrentLayerObject();
    // An index below 1 means the numbering does not know the layer; no current layer at all is
    // accepted.
    if (current && current != mask && stack.GetIndexFromLayer(current, true) < 1)
        return ::testing::AssertionFailure() << "the current layer " << nameOf(current) << " is outside the tree";
    return ::testing::AssertionSuccess();
}
