/*
 * Builds the table of layer states that the brush must refuse; each entry's make function changes
 * the shared PaintCore on the given stack.
 */
#include "TpRefusedLayers.h"

#include <gtest/gtest.h>

#include "LayerTextObj.h"
#include "PaintManager.h"
#include "qoIString.h"

namespace {

// The search runs a little past GetLayerCount, which does not count every
// index that holds a layer.
void makeCurrent(void* handle, int stack)
{
    // Searches by handle because a new layer's index is not known here.
    for (int i = 0; i < PaintCore.GetLayerCount(stack, true) + 4; ++i)
        if (PaintCore.GetLayerHandle(i, stack, true) == handle)
            PaintCore.SetCurrentLayer(i, stack, false, true, true);
}

} // namespace

const std::vector<TpRefusedLayerCase>& tpRefusedLayerCases()
{
    // Built once, on the first call, so the returned reference stays valid for later callers.
    static const std::vector<TpRefusedLayerCase> cases = {
        {"a hidden layer",
         [](int s) { PaintCore.SetLayerActive(false, PaintCore.GetCurrentLayer(s), s, LayerActiveMethod(0)); }, false},
        {"a locked layer", [](int s) { PaintCore.SetLayerLocked(true, PaintCore.GetCurrentLayer(s), s); }, false},
        {"a text layer",
         [](int s) {
             const char* words[] = {"hi"};
             makeCurrent(
                 PaintCore.AddTextLayer(new LayerTextObj(words, nullptr, 1, 1, 1, 0, LayerTextObj::Point()), 3, 4, 0),
                 s);
             // A failed assertion leaves only this function, not the calling test.
             ASSERT_TRUE(PaintCore.isTextLayer(PaintCore.GetCurrentLayer(s), s));
         },
         false},
        {"a group",
         [](int s) {
             // The new group's handle goes straight to makeCurrent, which selects it.
             makeCurrent(PaintCore.AddLayerGroup(qoString::IString(L"G"), false, s, nullptr, -2, true), s);
         },
         false},
        {"two selected layers", [](int) {}, true},
    };
    return cases;
}
