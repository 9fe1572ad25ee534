// A whole-stack undo record keeps the stack as it was and lets a copy made by
// the copy constructor receive the change.  Every edit of the layer model must
// therefore leave the copy taken before it untouched, so that putting the copy
// back into the slot ("undo") restores the stack exactly, and putting the
// edited stack back ("redo") restores the change.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "LayerEditCases.h"
#include "StackFingerprint.h"

namespace {

using LayerUndoState = LayerEditTest;

TEST_F(LayerUndoState, EveryEditRestoresThroughAStackCopy)
{
    for (const StackEdit& c : layerModelEdits()) {
        SCOPED_TRACE(c.name);
        LayerStack* live = PaintCore.GetLayerStack(m_slot);
        const qo::Reference<LayerStack> edited(live);
        const StackFingerprint before = fingerprintOf(*live);
        const qo::Reference<LayerStack> kept(new LayerStack(live));
        EXPECT_EQ(fingerprintOf(*kept), before);

        c.edit(*live);
        const StackFingerprint after = fingerprintOf(*live);
        EXPECT_NE(after, before) << "the edit changes the stack";
        EXPECT_EQ(fingerprintOf(*kept), before) << "the copy does not see the edit";

        PaintCore.ReplaceLayerStack(kept.get(), m_slot);
        EXPECT_EQ(fingerprintOf(*PaintCore.GetLayerStack(m_slot)), before) << "undo";
        PaintCore.ReplaceLayerStack(edited.get(), m_slot);
        EXPECT_EQ(fingerprintOf(*PaintCore.GetLayerStack(m_slot)), after) << "redo";

        // The next case starts from the state before.
        PaintCore.ReplaceLayerStack(kept.get(), m_slot);
        m_stack = PaintCore.GetLayerStack(m_slot);
    }
}

} // namespace
