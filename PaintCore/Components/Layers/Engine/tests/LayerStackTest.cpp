/*
 * Drives a layer stack through its calls and compares the outcome with small trees written as
 * text, bottom layer first, a group followed by its children in parentheses. The tests share one
 * fixture, whose helpers build a tree, add layers and groups, and turn the stack back into that
 * text. Positions count from 1 and a group is numbered after its children, so "A G(x y) B" runs A
 * 1, x 2, y 3, G 4, B 5. The fake host keeps a log of the notices it gets, and a test that
 * compares the log after a set-up step has to clear it first. Where a table of cases reuses the
 * fixture's stack, each case first brings it back to a known state or undoes what it changed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LayerScreenBuffer.h"
#include "ShapeLayer.h"
#include "StackFingerprint.h"
#include "StackTestSupport.h"
#include "qoRTBFunction.h"
#include "qoRTBSignal.h"

namespace {

using LayerStackAddressing = StackTest;

// The same tree has two numberings. With children counted it is A 1, x 2, y 3, G 4, B 5; without
// them it is A 1, G 2, B 3, and x and y have no number at all. Index, handle and pointer must lead
// to one another in both.
TEST_F(LayerStackAddressing, NumberingBothWays)
{
    buildTree();
    ASSERT_EQ(tree(), "A G(x y) B");
    // The selection mask is left out of the layer counts, yet it answers to the number just after
    // the last layer: 5 + 1 = 6 with children, 3 + 1 = 4 without.
    void* mask = m_stack->GetSelectionMaskLayer()->GetHandle();
    struct Case { const char* name; void* handle; int withChildren; int without; int depth; };
    const Case cases[] = {
        {"A", a, 1, 1, 0}, {"x", x, 2, -1, 1}, {"y", y, 3, -1, 1}, {"G", g, 4, 2, 0}, {"B", b, 5, 3, 0},
        {"selection mask", mask, 6, 4, 0},
    };
    EXPECT_EQ(m_stack->GetLayerCount(true), 5);
    EXPECT_EQ(m_stack->GetLayerCount(false), 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Layer* l = m_stack->GetLayerFromHandle(c.handle);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(m_stack->GetLayerFromIndex(c.withChildren, true), l);
        EXPECT_EQ(m_stack->GetIndexFromLayer(l, true), c.withChildren);
        EXPECT_EQ(m_stack->GetLayerIndex(c.handle, true), c.withChildren);
        EXPECT_EQ(m_stack->GetLayerHandle(c.withChildren, true), c.handle);
        EXPECT_EQ(m_stack->GetLayerIndex(c.handle, false), c.without);
        // A child has no position in the flat numbering, so there is no index to look up in
        // reverse.
        if (c.without != -1) {
            EXPECT_EQ(m_stack->GetLayerFromIndex(c.without, false), l);
        }
        EXPECT_EQ(m_stack->GetLayerDepth(c.withChildren, true), c.depth);
    }
    // These are the values just outside the valid range of 1 to 6, where 6 is the selection mask.
    for (int index : {0, -1, 7})
        EXPECT_EQ(m_stack->GetLayerFromIndex(index, true), nullptr) << index;
    // In the flat numbering the mask sits at 4, so 5 is already past the end.
    EXPECT_EQ(m_stack->GetLayerFromIndex(5, false), nullptr);
    // A failed handle lookup answers kNoLayerHandle, while a failed layer lookup answers null.
    EXPECT_EQ(m_stack->GetLayerHandle(7, true), kNoLayerHandle);

    // Inside a group the children count from 1 and N + 1 is nothing special.
    EXPECT_EQ(m_stack->GetLayerFromIndex(1, true, g), layer(x));
    EXPECT_EQ(m_stack->GetLayerFromIndex(2, true, g), layer(y));
    EXPECT_EQ(m_stack->GetLayerFromIndex(3, true, g), nullptr);
    // The number is relative to the group passed in: y is 3 in the whole stack but 2 inside G.
    EXPECT_EQ(m_stack->GetLayerIndex(y, true, g), 2);
    EXPECT_EQ(m_stack->GetIndexFromLayer(layer(y), true, g), 2);
    EXPECT_EQ(m_stack->GetLayerFromIndex(1, true, a), nullptr) << "a layer is no group";

    // Handles -1 and -2, and the groups of layers.
    EXPECT_EQ(m_stack->GetLayerIndex(kNoLayerHandle, true), -1);
    EXPECT_EQ(m_stack->GetLayerIndex(kCurrentLayerHandle, true), m_stack->GetCurrentLayer());
    EXPECT_EQ(m_stack->GetLayerIndex(nullptr, true), -1);
    EXPECT_EQ(m_stack->GetLayerGroup(x), g);
    EXPECT_EQ(m_stack->GetLayerGroup(a), kNoLayerHandle);
    EXPECT_TRUE(m_stack->IsLayerGroup(g));
    EXPECT_EQ(m_stack->GetLayerGroupChildCount(g, true), 2);
    // Children are addressed from 1 here as well, so with two children 2 is the last one and 3
    // finds nothing.
    EXPECT_EQ(m_stack->GetLayerGroupChildAt(2, g, true), y);
    EXPECT_EQ(m_stack->GetLayerGroupChildAt(3, g, true), kNoLayerHandle);
}

// An index out of range is pulled to the nearest end, not refused: 0 becomes 1, and 1000 becomes
// 6, the selection mask above the five layers.
TEST_F(LayerStackAddressing, SetCurrentLayerClampsAndNotifies)
{
    buildTree();
    struct Case { const char* name; int index; std::string current; };
    const Case cases[] = {
        {"0 selects the bottom layer", 0, "A"},
        {"an index inside a group", 3, "y"},
        {"1000 selects the selection mask", 1000, "Selection"},
        {"N + 1 is the selection mask", 6, "Selection"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Layer 2 is x, which no case selects, so every case is a real change of current layer.
        // The log is cleared afterwards because this call may leave entries of its own.
        m_stack->SetCurrentLayer(2, false, false, true);
        host.clearLog();
        m_stack->SetCurrentLayer(c.index, false, false, true);
        EXPECT_EQ(currentName(), c.current);
        // The whole log is compared, so the number and order of the notices matter: the stack is
        // announced twice before the current layer is.
        const std::vector<std::string> expected = {"NotifyLayerStackChanged(0)", "NotifyLayerStackChanged(0)",
                                                   "NotifyCurrentLayerChanged()"};
        EXPECT_EQ(host.log(), expected);
    }
    // The layer already current: no notices, but with redraw the screen is
    // refreshed all the same.
    host.clearLog();
    m_stack->SetCurrentLayer(6, true, false, true);
    EXPECT_EQ(host.log(), std::vector<std::string>{"RedrawAll()"});
    host.clearLog();
    m_stack->SetCurrentLayer(6, false, true, true);
    EXPECT_EQ(host.count("NotifyCurrentLayerChanged()"), 1) << "force notifies again";
}

// A marker splits the stack: plain layers above it gain 0x8, the one below gains 0x10, and bits
// left from an earlier arrangement go. In the middle case 0x1 below the marker becomes 0x11, and
// 0x4 | 0x1 above it becomes 0xc, losing 0x1 but keeping 0x4. The layer with 0x40 takes no
// position bit even above the marker. The lowest marker is the one that counts.
TEST_F(LayerStackAddressing, UpdateLayerFlags)
{
    using namespace LayerFlag;
    struct Case { const char* name; std::vector<std::uint32_t> before; std::vector<std::uint32_t> after; };
    const Case cases[] = {
        {"no marker: position bits go", {0x1 | 0x8, 0x10, 0x4 | 0x1, 0x40 | 0x20}, {0x1, 0x1, 0x4, 0x40}},
        {"marker in the middle", {0x1, 0x2 | 0x1 | 0x8, 0x4 | 0x1, 0x40}, {0x11, 0x2, 0xc, 0x40}},
        {"second marker is a plain layer above", {0x2, 0x2}, {0x2, 0x2 | 0x8 | 0x1}},
        {"marker at the bottom", {0x2, 0x20}, {0x2, 0x29}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_stack->DeleteAllLayers();
        for (size_t i = 0; i < c.before.size(); ++i)
            add(("L" + std::to_string(i)).c_str(), int(i));
        // The flags go on in a second pass, once all layers exist, so that no later add can alter
        // them before the update runs. The vectors count from 0 and the stack from 1, hence the +
        // 1.
        for (size_t i = 0; i < c.before.size(); ++i)
            m_stack->GetLayerFromIndex(int(i) + 1, false)->SetLayerFlags(c.before[i]);
        m_stack->updateLayerFlags();
        for (size_t i = 0; i < c.after.size(); ++i)
            EXPECT_EQ(m_stack->getLayerFlags(int(i) + 1), c.after[i]) << "layer " << i + 1;
    }
}

// All the steps work on one tree, where indices 1 to 5 are A, x, y, G and B, and later steps build
// on what earlier ones set. Moving a step can therefore change what the following ones should
// expect.
TEST_F(LayerStackAddressing, PerLayerSetters)
{
    buildTree();
    // The same opacity again changes nothing, not even the dirty count.
    const int dirty = m_stack->GetDirtyCount();
    m_stack->SetLayerOpacity(1, 1.0f);
    EXPECT_EQ(m_stack->GetDirtyCount(), dirty);
    m_stack->SetLayerOpacity(1, 0.5f);
    EXPECT_EQ(m_stack->GetLayerOpacity(1), 0.5f);
    EXPECT_EQ(m_stack->GetDirtyCount(), dirty + 1);
    m_stack->SetLayerActive(1, true, kLayerActiveUser);
    EXPECT_EQ(m_stack->GetDirtyCount(), dirty + 1);

    // A marker layer can be locked but not unlocked.
    layer(a)->SetLayerFlags(LayerFlag::kMarker);
    m_stack->SetLayerLocked(1, false);
    EXPECT_FALSE(m_stack->isLayerLocked(1));
    m_stack->SetLayerLocked(1, true);
    m_stack->SetLayerLocked(1, false);
    EXPECT_TRUE(m_stack->isLayerLocked(a));

    // Layer 5 is B, an ordinary layer. Pass-through is refused there and the mode stays normal,
    // whereas the group G reports pass-through further down.
    m_stack->setLayerBlendMode(kPSDBlendPassThrough, 5);
    EXPECT_EQ(m_stack->getLayerBlendMode(5), kPSDBlendNormal);
    // A label of 9 is not accepted, and the layer keeps its label of 0.
    m_stack->setLayerColorLabel(9, 5);
    EXPECT_EQ(m_stack->getLayerColorLabel(5), 0u);

    // Hiding x affects x alone. Its own state reads false while the ancestors flag reads true,
    // because G around it is still active; asked from above, G at index 4 now has an invisible
    // child.
    m_stack->SetLayerActive(2, false, kLayerActiveUser);
    bool ancestors = false;
    EXPECT_FALSE(m_stack->isLayerActive(2, &ancestors));
    EXPECT_TRUE(ancestors);
    EXPECT_TRUE(m_stack->hasInvisibleChildLayer(4, true));
    EXPECT_FALSE(m_stack->hasLockedChildLayer(4, true));
    // Locking y, the child at 3, is what turns the answer for G from false to true.
    m_stack->SetLayerLocked(3, true);
    EXPECT_TRUE(m_stack->hasLockedChildLayer(4, true));
    EXPECT_FALSE(m_stack->hasLockedChildLayer(3, true)) << "a layer is no group";

    bool isGroup = false, isText = false, active = false, locked = false, channel = false;
    PSDBlendMode mode = kPSDBlendNormal;
    // Being a group and carrying the text flag are independent, so both answers can be true for
    // the same layer.
    layer(g)->SetLayerFlag(LayerFlag::kText, true);
    ASSERT_TRUE(m_stack->GetLayerProperties(4, isGroup, isText, active, locked, channel, mode, true));
    EXPECT_TRUE(isGroup);
    EXPECT_TRUE(isText);
    EXPECT_EQ(mode, kPSDBlendPassThrough);
    EXPECT_FALSE(m_stack->GetLayerProperties(9, isGroup, isText, active, locked, channel, mode, true));

    // Names, metadata, text objects.
    EXPECT_TRUE(m_stack->IsLayerNameUsed(text("y")));
    // The selection mask has this name, but it is not among the layers searched, so the name still
    // counts as free.
    EXPECT_FALSE(m_stack->IsLayerNameUsed(text("Selection")));
    m_stack->setLayerMetadataStr("notes", 2);
    EXPECT_STREQ(m_stack->getLayerMetadataStr(2), "notes");
    // Null clears the metadata string. A null text object, by contrast, is ignored and the object
    // set before it stays.
    m_stack->setLayerMetadataStr(nullptr, 2);
    EXPECT_EQ(m_stack->getLayerMetadataStr(2), nullptr);
    qo::Reference<LayerTextObj> words(new LayerTextObj);
    m_stack->SetLayerTextObject(words.get(), 1);
    m_stack->SetLayerTextObject(nullptr, 1);
    EXPECT_EQ(m_stack->GetLayerTextObject(1), words.get());

    // Temporary layers, looked for inside groups first.
    EXPECT_EQ(m_stack->GetTempLayerIndex(), -1);
    // With y at 3 and B at 5 both temporary, the search reports y. B is still recognised as
    // temporary when asked for by its own index.
    layer(y)->SetLayerFlag(LayerFlag::kTemporary, true);
    layer(b)->SetLayerFlag(LayerFlag::kTemporary, true);
    EXPECT_EQ(m_stack->GetTempLayerIndex(), 3);
    EXPECT_TRUE(m_stack->IsTempLayer(5));

    // Missing layers: setters do nothing, getters answer empty.
    m_stack->SetLayerName(text("lost"), 42);
    EXPECT_EQ(m_stack->GetLayerName(42).length(), 0u);
    EXPECT_EQ(m_stack->GetLayerOpacity(42), 0.0f);
    EXPECT_FALSE(m_stack->isLayerLocked(kNoLayerHandle));
}

using LayerStackLifetime = StackTest;

// Without layers there is no current one, which reads as -1, but the selection mask already
// exists. The size comes from the viewer parameters, and the SetSize call below leaves it at 100 x
// 80.
TEST_F(LayerStackLifetime, NewStack)
{
    EXPECT_EQ(m_stack->GetLayerCount(true), 0);
    EXPECT_EQ(m_stack->GetCurrentLayer(), -1);
    EXPECT_EQ(m_stack->GetDirtyCount(), 0);
    EXPECT_EQ(*m_stack->GetBackgroundColor(), PaintColor(1, 1, 1, 1));
    ASSERT_NE(m_stack->GetSelectionMaskLayer(), nullptr);
    EXPECT_EQ(nameOf(m_stack->GetSelectionMaskLayer()), "Selection");
    EXPECT_TRUE(m_stack->GetSelectionMaskLayer()->IsMaskLayer());
    EXPECT_EQ(*m_stack->GetCanvasBounds(), ilTile(0, 0, 0, 100, 80, 1));
    m_stack->SetSize(ilTile(5, 5, 0, 7, 7, 1), true);
    EXPECT_EQ(*m_stack->GetSize(), ilTile(0, 0, 0, 100, 80, 1));
    ASSERT_NE(LayerScreenBuffer::Shared(), nullptr);
    // The product is compared, so this fixes the area of the shared buffer and not which side is
    // the longer.
    EXPECT_EQ(LayerScreenBuffer::Shared()->width() * LayerScreenBuffer::Shared()->height(), 1920 * 1280);

    // The host's colour, each channel snapped within 0.0001 of 0 and 1.
    host.setBackgroundColor(0x80ff0000u | 0x01u);
    const int slot = PaintCore.AddLayerStack(FakeHost::viewerParms(4, 4));
    const PaintColor* colour = PaintCore.GetBackgroundColor(slot);
    ASSERT_NE(colour, nullptr);
    EXPECT_FLOAT_EQ(colour->r, 0.003921569f);
    EXPECT_EQ(colour->g, 0.0f);
    EXPECT_EQ(colour->b, 1.0f);
    EXPECT_FLOAT_EQ(colour->a, 128 * 0.003921569f);
}

// Setting the colour counts as one change even when the colour is the same. Damage is a separate
// matter: it needs a redraw request and a background that was on beforehand, so switching it off
// while it is already off repaints nothing.
TEST_F(LayerStackLifetime, BackgroundAndDirtyCount)
{
    const PaintColor grey(0.5f, 0.5f, 0.5f, 1);
    struct Case { const char* name; bool startOn; PaintColor colour; bool on; bool redraw; int dirty; bool damaged; };
    const Case cases[] = {
        {"same colour redrawn", true, PaintColor(1, 1, 1, 1), true, true, 1, true},
        {"new colour without redraw", true, grey, true, false, 1, false},
        {"switched off while off: no redraw", false, grey, false, true, 1, false},
        {"switched off while on", true, grey, false, true, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new stack, so update regions left by one case cannot make the next look
        // damaged.
        const int slot = PaintCore.AddLayerStack(FakeHost::viewerParms(100, 80));
        LayerStack* fresh = PaintCore.GetLayerStack(slot);
        // The starting state is set without a redraw, and the dirty count is then cleared, so what
        // is measured comes from the next call.
        fresh->SetBackgroundColor(PaintColor(1, 1, 1, 1), c.startOn, false);
        fresh->ClearDirty();
        fresh->SetBackgroundColor(c.colour, c.on, c.redraw);
        EXPECT_EQ(fresh->GetDirtyCount(), c.dirty);
        EXPECT_EQ(*fresh->GetBackgroundColor(), c.colour);
        EXPECT_EQ(fresh->IsBackgroundColorOn(), c.on);
        EXPECT_EQ(!fresh->GetUpdateRegions().isEmpty(), c.damaged);
        PaintCore.DeleteLayerStack(slot);
    }
    // Unlike SetBackgroundColor, the plain on/off setter compares first and counts nothing if the
    // state is already the one asked for.
    m_stack->ClearDirty();
    m_stack->SetBackgroundColorOn(true, true);
    EXPECT_EQ(m_stack->GetDirtyCount(), 0) << "the present state changes nothing";
    m_stack->SetBackgroundColorOn(false, false);
    EXPECT_EQ(m_stack->GetDirtyCount(), 1);
    EXPECT_FALSE(PaintCore.IsBackgroundColorOn(m_slot));

    // With no layer given, the notice sent after a change does not count, while the one sent
    // before a change does.
    m_stack->NotifyLayerImageChanged(nullptr, true);
    EXPECT_EQ(m_stack->GetDirtyCount(), 1);
    m_stack->NotifyLayerImageChanging(nullptr);
    EXPECT_EQ(m_stack->GetDirtyCount(), 2);
}

// The copy constructor keeps the handles, Replicate draws new ones; both keep
// the order and the current position, and neither shares later pixel changes.
TEST_F(LayerStackLifetime, CopiesOfAStack)
{
    buildTree();
    m_stack->SetCurrentLayer(3, false, false, true);
    fillBox(layer(x)->GetImage(), ilTile(0, 0, 0, 20, 20, 1), 0xff0000ffu);
    // Taken before either copy is made, so that it also shows that building the copy carried the
    // content over unchanged.
    const StackFingerprint before = fingerprintOf(*m_stack);

    qo::Reference<LayerStack> copy(new LayerStack(m_stack));
    // Replicate fills a stack that already exists, so an empty one of the same size is added
    // first.
    const int other = PaintCore.AddLayerStack(FakeHost::viewerParms(100, 80));
    LayerStack* replica = PaintCore.GetLayerStack(other);
    replica->Replicate(m_stack);

    EXPECT_EQ(fingerprintOf(*copy), before);
    EXPECT_EQ(listText(copy->GetFirstLayer()), "A G(x y) B");
    EXPECT_EQ(listText(replica->GetFirstLayer()), "A G(x y) B");
    EXPECT_EQ(copy->GetCurrentLayer(), 3);
    EXPECT_EQ(replica->GetCurrentLayer(), 3);
    // The loop runs to 6, one past the five layers, to include the selection mask: its handle too
    // is kept by the copy and drawn anew by the replica.
    for (int index = 1; index <= 6; ++index) {
        SCOPED_TRACE(index);
        void* original = m_stack->GetLayerHandle(index, true);
        EXPECT_EQ(copy->GetLayerHandle(index, true), original);
        EXPECT_NE(replica->GetLayerHandle(index, true), original);
        EXPECT_EQ(copy->GetLayerName(index).compare(m_stack->GetLayerName(index)), 0);
        EXPECT_EQ(replica->GetLayerName(index).compare(m_stack->GetLayerName(index)), 0);
    }
    EXPECT_EQ(copy->GetViewer(), m_stack->GetViewer());
    // The copy shares the viewer of its source and holds a reference of its own, which makes two.
    // The replica was added with its own viewer parameters and does not count here.
    EXPECT_EQ(host.viewer(m_stack->GetViewer())->references, 2);

    // The new box lies inside the one filled earlier, so pixel (5, 5) changes in the source. A
    // copy that shared its pixels would show the new colour there.
    fillBox(layer(x)->GetImage(), ilTile(5, 5, 0, 2, 2, 1), 0xff00ff00u);
    EXPECT_EQ(pixelAt(copy->GetLayerFromIndex(2, true)->GetImage(), 5, 5), 0xff0000ffu);
    EXPECT_EQ(pixelAt(replica->GetLayerFromIndex(2, true)->GetImage(), 5, 5), 0xff0000ffu);

    // A stack without a current layer copies as one without.
    m_stack->DeleteAllLayers();
    qo::Reference<LayerStack> empty(new LayerStack(m_stack));
    EXPECT_EQ(empty->GetCurrentLayer(), -1);
    // The reference count goes from 2 to 3 with the second copy and back to 2 when the first is
    // released, so destroying a copy gives its viewer reference back.
    copy.reset();
    EXPECT_EQ(host.viewer(m_stack->GetViewer())->references, 2);
}

TEST_F(LayerStackLifetime, ChangedSignalFollowsTheHostsNotice)
{
    std::vector<bool> flags;
    struct Listener
    {
        std::vector<bool>* flags;
        void changed(bool flag) { flags->push_back(flag); }
    } listener{&flags};
    // Registered before the layer is added, so that the add itself is heard. The add raises the
    // signal once, with true, although the host is also sent a notice with 0; Notify then passes
    // its own flag on.
    PaintCore.LayerStackChangedSignal().addCallback(
        new qoRTB::FunctionArgMember<bool, Listener>(&listener, &Listener::changed));
    add("A");
    m_stack->Notify(false);
    EXPECT_EQ(flags, (std::vector<bool>{true, false}));
}

using LayerStackAdding = StackTest;

// The channel count of the source decides first: four channels make a paint layer even if a
// stencil is asked for. With one channel the request chooses between a stencil and a mask.
TEST_F(LayerStackAdding, KindsFollowTheSource)
{
    // This layer stays in place for the whole test, so the layer deleted at the end of each case
    // is not the last one in the stack.
    add("A");
    struct Case { const char* name; int channels; bool stencilAsked; bool mask; bool stencil; };
    const Case cases[] = {
        {"one channel makes a mask", 1, false, true, false},
        {"one channel with stencil asked makes a stencil", 1, true, false, true},
        {"four channels with stencil asked is a paint layer", 4, true, false, false},
        {"four channels is a paint layer", 4, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        void* added = add(c.name, 1, nullptr, c.channels, c.stencilAsked);
        ASSERT_NE(added, kNoLayerHandle);
        EXPECT_EQ(layer(added)->IsMaskLayer(), c.mask);
        EXPECT_EQ(layer(added)->IsStencilLayer(), c.stencil);
        EXPECT_EQ(layer(added)->GetImage()->getNumChans(), c.channels);
        m_stack->DeleteLayers(qo::vector<void*>{added}, false, false);
    }
    // A new mask takes the stack's mask display defaults.
    void* mask = add("mask", 1, nullptr, 1);
    EXPECT_EQ(layer(mask)->GetMaskDisplayColor(), PaintColor(1, 0, 0, 1));
    EXPECT_EQ(layer(mask)->GetMaskDisplayOpacity(), 0.5f);
}

// The anchor is the index a layer is placed above. Masks directly above a colour layer belong to
// it, so a new colour layer at anchor 1 passes m1 and m2 and lands at 4, while a new mask lands at
// 2, under both.
TEST_F(LayerStackAdding, PlacementRules)
{
    struct Case { const char* name; std::string expected; };
    const Case cases[] = {
        {"colour layer goes above the masks of its anchor", "A m1 m2 new B"},
        {"a mask goes directly above", "A new m1 m2 B"},
        {"above the selection mask is the top", "A m1 m2 B new"},
        {"current selection mask with groups: the top", "A m1 m2 B new"},
        {"into a group", "A m1 m2 B G(new)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_stack->DeleteAllLayers();
        add("A");
        add("m1", 1, nullptr, 1);
        add("m2", 2, nullptr, 1);
        add("B", 3);
        const std::string name = c.name;
        // The branch is chosen by how the case's name begins. Rewording a name in the table means
        // changing the matching text here, or the case falls through to the group branch.
        if (name.find("colour layer") == 0) {
            add("new", 1);
        } else if (name.find("a mask") == 0) {
            add("new", 1, nullptr, 1);
        } else if (name.find("above the selection") == 0) {
            // The four layers plus 1 give the index of the selection mask, which stands for the
            // top of the stack.
            add("new", m_stack->GetLayerCount(true) + 1);
        } else if (name.find("current selection") == 0) {
            // The topmost item is a filled group, and the new layer must go above it, not into it.
            // The group is deleted again, with its child, so that the tree reads as in the case
            // before.
            void* folder = addGroup("G", 4);
            add("inside", -2, folder);
            m_stack->SetCurrentLayer(1000, false, false, true);
            add("new");
            m_stack->DeleteLayers(qo::vector<void*>{folder}, false, false);
        } else {
            void* folder = addGroup("G", 4);
            add("new", -2, folder);
        }
        EXPECT_EQ(tree(), c.expected);
    }
}

// The group is hidden, locked and labelled before the child is added, since the child takes over
// this state at the moment it is added.
TEST_F(LayerStackAdding, LayersInAGroupInheritItsState)
{
    void* folder = addGroup("G");
    layer(folder)->SetActive(false, kLayerActiveUser);
    layer(folder)->SetLocked(true, false);
    layer(folder)->SetLayerColorLabel(4);
    void* child = add("child", -2, folder);
    ASSERT_EQ(layer(child)->GetParent(), layer(folder));
    EXPECT_FALSE(layer(child)->IsActive());
    EXPECT_TRUE(layer(child)->IsLocked());
    EXPECT_EQ(layer(child)->GetLayerColorLabel(), 4u);
}

TEST_F(LayerStackAdding, NoMaskOrStencilOnAShapeLayer)
{
    qo::Reference<ilSmartImage> source = colourImage(4);
    const int shape = m_stack->AddLayer(source.get(), nullptr, false, false, false, true, kShapeWarp, -2, false, 0,
                                        0, false, nullptr, true);
    // AddLayer returns the index of the new layer, or -1 when it refuses.
    ASSERT_EQ(shape, 1);
    ASSERT_NE(ShapeLayer::As_ShapeLayer(m_stack->GetCurrentLayerObject()), nullptr);
    // channels 0: no colour source.
    struct Case { const char* name; int channels; bool mask; bool stencil; int result; };
    // A one-channel source turns into a mask without being asked, so it is refused on a shape
    // layer too. The case that succeeds must stay last: the ones before it expect to find just the
    // shape layer in the stack.
    const Case cases[] = {
        {"mask without a source", 0, true, false, -1},
        {"stencil from a one-channel source", 1, false, true, -1},
        {"one-channel source makes a mask unasked", 1, false, false, -1},
        {"a four-channel source makes a paint layer", 4, true, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qo::Reference<ilSmartImage> image = c.channels ? colourImage(c.channels) : nullptr;
        EXPECT_EQ(m_stack->AddLayer(image.get(), nullptr, c.mask, c.stencil, false, false, ShapeType(0), 1, false, 0,
                                    0, false, nullptr, true),
                  c.result);
        EXPECT_EQ(m_stack->GetLayerCount(true), c.result == -1 ? 1 : 2);
    }
}

TEST_F(LayerStackAdding, AddingNotifiesTheHost)
{
    add("A");
    const std::vector<std::string> notices = host.entries("Notify");
    // The stack notice with 0 comes before the change of current layer and the one with 1 closes
    // the add, so a listener hears of the new current layer in between.
    const std::vector<std::string> expected = {"NotifyLayerStackChanged(0)", "NotifyCurrentLayerChanged()",
                                               "NotifyLayerStackChanged(1)"};
    EXPECT_EQ(notices, expected);
}

using LayerStackDeleting = StackTest;

// A stack that has a layer keeps at least one here: deleting the last one clears its image to 0
// and resets its stencil to 255, and the same layer object stays current.
TEST_F(LayerStackDeleting, TheOnlyLayerIsEmptiedNotRemoved)
{
    void* only = add("only");
    fillBox(layer(only)->GetImage(), ilTile(0, 0, 0, 10, 10, 1), 0xff123456u);
    // The stencil is set to 0 beforehand, otherwise a reset to 255 could not be told from no
    // change.
    fillBox(layer(only)->GetStencil(), ilTile(0, 0, 0, 10, 10, 1), 0);
    m_stack->DeleteCurrentLayer(kCurrentLayerHandle, true);
    ASSERT_EQ(m_stack->GetLayerCount(true), 1);
    EXPECT_EQ(m_stack->GetCurrentLayerObject(), layer(only));
    EXPECT_EQ(pixelAt(layer(only)->GetImage(), 3, 3), 0u);
    EXPECT_EQ(pixelAt(layer(only)->GetStencil(), 3, 3) & 0xffu, 255u);
}

// The search for a successor goes down first: the sibling below, then the sibling below an
// enclosing group, and if there is none, the layer above. Deleting x therefore selects A and not
// y. Deleting A at the bottom goes up and enters G, landing on x. With k1 gone from H(K(k1 k2))
// neither K nor H has anything below, so k2 is taken.
TEST_F(LayerStackDeleting, TheNextCurrentLayer)
{
    // Trees: "tree" is A G(x y) B; "nested" H(K(k1 k2)); "nested over A" A H(K(k1 k2)).
    struct Case
    {
        const char* name;
        const char* build;
        const char* deleted;
        const char* current; // before the deletion
        std::string after;
        std::string tree;
    };
    const Case cases[] = {
        {"the layer below", "tree", "B", "B", "G", "A G(x y)"},
        {"bottom child: the group's previous sibling", "tree", "x", "x", "A", "A G(y) B"},
        {"bottom layer: the group above's first descendant", "tree", "A", "A", "x", "G(x y) B"},
        {"top child: the one below it", "tree", "y", "y", "x", "A G(x) B"},
        {"nested bottom child: the enclosing groups' previous sibling", "nested over A", "k1", "k1", "A",
         "A H(K(k2))"},
        {"nothing below: the layer above", "nested", "k1", "k1", "k2", "H(K(k2))"},
        {"a group holding the current layer", "tree", "G", "y", "A", "A B"},
        {"another layer: the current one stays", "tree", "B", "x", "x", "A G(x y)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_stack->DeleteAllLayers();
        const std::string build = c.build;
        if (build == "tree") {
            buildTree();
        } else {
            if (build == "nested over A")
                add("A");
            void* h = addGroup("H");
            void* k = addGroup("K", -2, h);
            add("k1", -2, k);
            add("k2", -2, k);
        }
        // Layers are found by name because the two nested trees keep their handles in local
        // variables. The names within one tree are distinct, so the first match is the right one.
        const auto find = [this](const char* name) {
            for (int i = 1; i <= m_stack->GetLayerCount(true); ++i) {
                if (nameOf(m_stack->GetLayerFromIndex(i, true)) == name)
                    return m_stack->GetLayerFromIndex(i, true);
            }
            return static_cast<Layer*>(nullptr);
        };
        Layer* target = find(c.deleted);
        ASSERT_NE(target, nullptr);
        // SetCurrentLayer counts the children of groups, so the index must be taken in the same
        // numbering.
        m_stack->SetCurrentLayer(m_stack->GetIndexFromLayer(find(c.current), true), false, false, true);
        ASSERT_EQ(currentName(), c.current);
        m_stack->DeleteLayer(target);
        EXPECT_EQ(tree(), c.tree);
        EXPECT_EQ(currentName(), c.after);
        EXPECT_GE(m_stack->GetCurrentLayer(), 1) << "the current layer is in the tree";
    }
}

// The masks directly above a layer belong to it and are deleted along with it. The run ends at the
// next colour layer, so B stays.
TEST_F(LayerStackDeleting, MasksRidingOnALayerGoWithIt)
{
    add("A");
    void* target = add("T");
    add("m1", 2, nullptr, 1);
    add("m2", 3, nullptr, 1);
    add("B", 4);
    ASSERT_EQ(tree(), "A T m1 m2 B");
    m_stack->DeleteCurrentLayer(target, false);
    EXPECT_EQ(tree(), "A B");
    EXPECT_EQ(m_stack->GetLayerCount(false), 2);
}

TEST_F(LayerStackDeleting, SeveralLayers)
{
    buildTree();
    // Indices name the layers they named before the call.
    EXPECT_TRUE(m_stack->DeleteLayers(qo::vector<int>{2, 3}, false, true));
    EXPECT_EQ(tree(), "A G() B");

    m_stack->DeleteAllLayers();
    buildTree();
    struct Case { const char* name; std::vector<int> indices; bool lockY; bool answer; };
    // The check answers whether the deletion would be allowed. At least one layer that is not a
    // group must remain: {1, 2, 3, 5} leaves just G and is refused, and {1, 4, 5} takes x and y
    // along with G. A locked layer blocks the deletion even from inside a group, while indices
    // that name nothing are passed over.
    const Case cases[] = {
        {"some layers", {1, 5}, false, true},
        {"every non-group layer", {1, 2, 3, 5}, false, false},
        {"a group and the rest: nothing left", {1, 4, 5}, false, false},
        {"a locked layer", {3}, true, false},
        {"a group holding a locked layer", {4}, true, false},
        {"indices naming nothing", {-1, 0, 99}, false, true},
    };
    const StackFingerprint before = fingerprintOf(*m_stack);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        layer(y)->SetLocked(c.lockY, true);
        qo::vector<int> indices;
        for (int i : c.indices)
            indices.push_back(i);
        EXPECT_EQ(m_stack->DeleteLayers(indices, true, false), c.answer);
        // The lock is taken off before comparing, since it was set by the test and would itself
        // show up as a difference.
        layer(y)->SetLocked(false, true);
        EXPECT_EQ(fingerprintOf(*m_stack), before) << "a check changes nothing";
    }
    EXPECT_FALSE(m_stack->DeleteInvisibleLayers(true, false)) << "no hidden layer";
    layer(x)->SetActive(false, kLayerActiveUser);
    layer(b)->SetActive(false, kLayerActiveUser);
    EXPECT_TRUE(m_stack->DeleteInvisibleLayers(true, false));
    // B is hidden and current at this point, so the deletion also has to find a new current layer
    // among those that stay.
    m_stack->SetCurrentLayer(5, false, false, true);
    EXPECT_TRUE(m_stack->DeleteInvisibleLayers(false, false));
    EXPECT_EQ(tree(), "A G(y)");
    EXPECT_GE(m_stack->GetCurrentLayer(), 1);
}

} // namespace
