// Merges replace layers by one layer of their composite: its pixels must be
// the reference compositor's picture of what it replaced, and where the
// merge keeps the look of the canvas, the image plane must not change.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "LayerImages.h"
#include "MergeTestSupport.h"
#include "StackFingerprint.h"

namespace {

using MergeReference::Canvas;

// paper; ink at 0.75 with a stencil of its own and a stencil layer riding on
// it; wash at 0.6 with a stencil and a stencil layer, reaching 100 and 400
// pixels off the canvas.
class MergeDown : public MergeFixture
{
protected:
    // The order of the calls is the stacking order, bottom to top, and each stencil layer has to
    // follow directly on the layer it rides on. The tests also call this again, after TearDown(),
    // to start a case afresh, which gives the members new layers.
    void SetUp() override
    {
        MergeFixture::SetUp();
        paper = paint("paper", ilTile(0, 0, 0, 100, 80, 1), kPaper);
        ink = paint("ink", ilTile(10, 10, 0, 60, 40, 1), kTeal, kPSDBlendNormal, 0.75f);
        fillBox(ink->GetStencil(), ilTile(10, 10, 0, 20, 20, 1), 0x80u);
        cut = stencilLayer("cut", ilTile(40, 20, 0, 10, 10, 1));
        wash = paint("wash", ilTile(30, 5, 0, 40, 60, 1), 0x80400000u, kPSDBlendNormal, 0.6f);
        // The two red boxes lie on either side of the limit of 256 pixels around the canvas: the
        // one from x = -100 survives a merge, the one from x = -400 is cut off.
        fillBox(wash->GetImage(), ilTile(-100, 10, 0, 20, 10, 1), kRed);
        fillBox(wash->GetImage(), ilTile(-400, 10, 0, 20, 10, 1), kRed);
        // A stencil value of 0 hides the wash here, so the merge has to apply the source's stencil
        // and not just its opacity.
        fillBox(wash->GetStencil(), ilTile(35, 10, 0, 5, 5, 1), 0u);
        veil = stencilLayer("veil", ilTile(60, 40, 0, 5, 5, 1));
    }

    Layer* paper = nullptr;
    Layer* ink = nullptr;
    Layer* cut = nullptr;
    Layer* wash = nullptr;
    Layer* veil = nullptr;
};

// The target keeps its identity and its handle: the source's pixels go into ink, which becomes
// current, while wash, cut and veil disappear.
TEST_F(MergeDown, BlendsTheStencilledSourceOverTheBakedTarget)
{
    struct Case { const char* name; PSDBlendMode mode; bool keepsTheLook; };
    const Case cases[] = {
        {"normal source", kPSDBlendNormal, true},
        // Multiplied onto the target alone, not onto what lies below it.
        {"multiply source", kPSDBlendMultiply, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A merge uses up its layers, so each case needs a new stack. The pointers in the fixture
        // are only valid again after SetUp().
        TearDown();
        SetUp();
        wash->SetLayerBlendMode(c.mode);
        // Both pictures have to be taken before the merge, which removes wash and rewrites ink.
        const Canvas expected = MergeReference::of({ink, wash});
        const Canvas look = MergeReference::display(*m_stack);
        void* target = ink->GetHandle();

        m_stack->MergeLayers(wash->GetHandle(), target, true);
        EXPECT_EQ(tree(), "paper ink") << "the source and both stencil layers are gone";
        EXPECT_EQ(m_stack->GetCurrentLayerObject(), ink);
        // The 0.75 is now part of the pixels. Left on the layer as well, it would be applied
        // twice.
        EXPECT_FLOAT_EQ(ink->GetOpacity(), 1.0f);
        EXPECT_TRUE(MergeReference::matches(ink->GetImage(), 0, 0, expected));
        if (c.keepsTheLook) {
            EXPECT_TRUE(MergeReference::shows(*m_stack, look));
        }
        // Only the merged layer is cropped, to 256 pixels around the canvas.
        EXPECT_NE(pixelAt(ink->GetImage(), -90, 15), 0u);
        EXPECT_EQ(pixelAt(ink->GetImage(), -390, 15), 0u);
    }
}

TEST_F(MergeDown, RefusalsChangeNothing)
{
    void* inside = nullptr;
    void* aGroup = nullptr;
    // Run from inside the merge step, because a group made any earlier would be lost when the case
    // rebuilds the stack. It stores the handles the merge then uses.
    const auto setUpGroup = [&]() {
        aGroup = addGroup("G", indexOf(top()));
        inside = add("inside", -2, aGroup);
    };
    struct Case { const char* name; std::function<void()> merge; };
    const Case cases[] = {
        {"no source", [&] { m_stack->MergeLayers(kNoLayerHandle, ink->GetHandle(), true); }},
        {"no target", [&] { m_stack->MergeLayers(wash->GetHandle(), kNoLayerHandle, true); }},
        {"unknown handle", [&] { m_stack->MergeLayers(LayerHandleOf(999999), ink->GetHandle(), true); }},
        {"itself", [&] { m_stack->MergeLayers(ink->GetHandle(), ink->GetHandle(), true); }},
        {"across groups", [&] { setUpGroup(); m_stack->MergeLayers(inside, ink->GetHandle(), true); }},
        {"a group", [&] { setUpGroup(); m_stack->MergeLayers(aGroup, ink->GetHandle(), true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // Index 1 is the bottom layer, paper, which is neither source nor target in these cases.
        m_stack->SetCurrentLayer(1, false, false, true);
        const StackFingerprint before = fingerprintOf(*m_stack);
        c.merge();
        // These two cases add their group after the fingerprint was taken, so it cannot match any
        // more. The tree is compared instead, with the group and its child still in place.
        if (std::string(c.name) == "across groups" || std::string(c.name) == "a group")
            EXPECT_EQ(tree(), "paper ink cut wash veil G(inside)");
        else
            EXPECT_EQ(fingerprintOf(*m_stack), before);
    }
}

// Neither image changes and the shape layer stays, although the call names a valid source and
// target.
TEST_F(MergeDown, AShapeLayerOnlyMakesTheTargetCurrentAndVisible)
{
    m_stack->AddLayer(colourImage(4).get(), nullptr, false, false, false, true, ShapeType(0), -2, false, 0, 0, false,
                      nullptr, true);
    Layer* shape = m_stack->GetCurrentLayerObject();
    // Hidden beforehand, so that the check for visibility below can only pass if the call switched
    // the target on.
    wash->SetActive(false, kLayerActiveUser);
    const std::string shapeBefore = imageHash(shape->GetImage());
    const std::string washBefore = imageHash(wash->GetImage());

    m_stack->MergeLayers(shape->GetHandle(), wash->GetHandle(), true);
    EXPECT_EQ(m_stack->GetCurrentLayerObject(), wash);
    EXPECT_TRUE(wash->IsActive());
    // The five layers of the fixture and the shape layer, so nothing was removed.
    EXPECT_EQ(m_stack->GetLayerCount(true), 6);
    EXPECT_EQ(imageHash(shape->GetImage()), shapeBefore);
    EXPECT_EQ(imageHash(wash->GetImage()), washBefore);
}

// The merged layer takes the place and name of the topmost one selected. A stencil layer goes with
// the layer it rides on, which is why cut is missing from the trees where B was merged.
TEST_F(MergeTree, ASelectionBecomesOneLayerNamedAfterTheTopmostAtItsPlace)
{
    struct Case {
        const char* name;
        // Indices and layers are given as functions since they have to be looked up after SetUp()
        // has rebuilt the stack for the case.
        std::function<std::vector<int>()> indices;
        // Listed bottom to top, as they are composited, while the indices come in mixed order: the
        // order of selection must not matter. A child selected along with its group is not listed
        // again, because the group already brings it: {e, M, B} is replaced as {B, M}.
        std::function<std::vector<Layer*>()> replaced;
        const char* tree;
        const char* mergedName;
        bool keepsTheLook;
    };
    const Case cases[] = {
        {"two top-level layers", [&] { return std::vector<int>{indexOf(B), indexOf(A)}; },
         [&] { return std::vector<Layer*>{A, B}; }, "B P(c d) M(e f)", "B", true},
        {"inside a Multiply group", [&] { return std::vector<int>{indexOf(e), indexOf(f)}; },
         [&] { return std::vector<Layer*>{e, f}; }, "A B cut P(c d) M(f)", "f", true},
        // Overlaps inside the group now show at the group's opacity once.
        {"inside a pass-through group", [&] { return std::vector<int>{indexOf(c), indexOf(d)}; },
         [&] { return std::vector<Layer*>{c, d}; }, "A B cut P(d) M(e f)", "d", false},
        {"two groups", [&] { return std::vector<int>{indexOf(M), indexOf(P)}; },
         [&] { return std::vector<Layer*>{P, M}; }, "A B cut M", "M", false},
        {"a group with its own child", [&] { return std::vector<int>{indexOf(e), indexOf(M), indexOf(B)}; },
         [&] { return std::vector<Layer*>{B, M}; }, "A P(c d) M", "M", false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TearDown();
        SetUp();
        const std::vector<int> list = k.indices();
        // Taken while the layers still exist; after the merge there is nothing left to build the
        // reference from.
        const Canvas expected = MergeReference::of(k.replaced());
        const Canvas look = MergeReference::display(*m_stack);
        qo::vector<int> indices;
        for (int i : list)
            indices.push_back(i);

        // The check must leave the stack as it is, since the real merge that follows uses the same
        // indices.
        EXPECT_TRUE(m_stack->MergeLayers(indices, true, -1, true)) << "check only";
        EXPECT_TRUE(m_stack->MergeLayers(indices, false, -1, true));
        // Names of the layers left; the merged one takes the topmost's.
        EXPECT_EQ(nameOf(merged()), k.mergedName);
        const std::string expectedTree = std::string(k.tree);
        std::string shape = tree();
        EXPECT_EQ(shape, expectedTree);
        // Modes and opacities of the replaced layers are in the pixels now, so the new layer
        // starts out plain.
        EXPECT_EQ(merged()->GetLayerBlendMode(), kPSDBlendNormal);
        EXPECT_FLOAT_EQ(merged()->GetOpacity(), 1.0f);
        EXPECT_TRUE(MergeReference::matches(merged()->GetImage(), 0, 0, expected));
        if (k.keepsTheLook) {
            EXPECT_TRUE(MergeReference::shows(*m_stack, look));
        }
    }
}

// What counts is the number of layers left once duplicates, children of selected groups and
// indices that name no mergeable layer are dropped. {B, B} and {c, P} both come down to one.
TEST_F(MergeTree, ASelectionIsRefusedWhenOneLayerOrNothingIsLeft)
{
    struct Case { const char* name; std::function<std::vector<int>()> indices; };
    const Case cases[] = {
        {"one layer", [&] { return std::vector<int>{indexOf(B)}; }},
        {"the same layer twice", [&] { return std::vector<int>{indexOf(B), indexOf(B)}; }},
        {"a group and its child", [&] { return std::vector<int>{indexOf(c), indexOf(P)}; }},
        {"indices naming nothing", [&] { return std::vector<int>{-1, 0, 99}; }},
        {"the selection mask", [&] { return std::vector<int>{indexOf(B), m_stack->GetLayerCount(true) + 1}; }},
    };
    // The stack is not rebuilt between cases, as a refusal leaves it unchanged.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        qo::vector<int> indices;
        for (int i : k.indices())
            indices.push_back(i);
        const StackFingerprint before = fingerprintOf(*m_stack);
        EXPECT_FALSE(m_stack->MergeLayers(indices, true, -1, true));
        EXPECT_FALSE(m_stack->MergeLayers(indices, false, -1, true));
        EXPECT_EQ(fingerprintOf(*m_stack), before);
    }

    // Two empty groups hold nothing to composite.
    const int first = indexOf(layer(addGroup("E1", indexOf(M))));
    // A new group goes above the index given, so E2 lands on top of E1 and the index in first
    // still holds.
    const int second = indexOf(layer(addGroup("E2", first)));
    const StackFingerprint before = fingerprintOf(*m_stack);
    EXPECT_FALSE(m_stack->MergeLayers(qo::vector<int>{first, second}, false, -1, true));
    EXPECT_EQ(fingerprintOf(*m_stack), before);
}

TEST_F(MergeTree, ASelectionOfHiddenLayersGivesATransparentLayer)
{
    A->SetActive(false, kLayerActiveUser);
    B->SetActive(false, kLayerActiveUser);
    // Hidden layers still count towards the two that are needed, so this succeeds where two empty
    // groups are refused. They add no pixels, and the result has empty bounds.
    EXPECT_TRUE(m_stack->MergeLayers(qo::vector<int>{indexOf(A), indexOf(B)}, false, -1, true));
    EXPECT_EQ(tree(), "B P(c d) M(e f)");
    EXPECT_TRUE(LayerImages::bounds(merged()->GetImage()).isEmpty());
}

// A pass-through group has no picture of its own to blend, so its opacity goes into the pixels and
// the layer is Normal at 1. The Multiply group is composited by itself, and the new layer keeps
// its mode and its opacity of 0.5.
TEST_F(MergeTree, AGroupBecomesALayerThatLooksAsTheGroupDid)
{
    struct Case {
        const char* name;
        std::function<LayerGroup*()> group;
        PSDBlendMode mode;
        float opacity;
        const char* tree;
    };
    const Case cases[] = {
        // The children's composite already carries the group's 0.5.
        {"pass-through at 0.5", [&] { return P; }, kPSDBlendNormal, 1.0f, "A B cut P M(e f)"},
        {"Multiply at 0.5", [&] { return M; }, kPSDBlendMultiply, 0.5f, "A B cut P(c d) M"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TearDown();
        SetUp();
        LayerGroup* target = k.group();
        // Both pictures are needed before the merge, because the group and its children are gone
        // afterwards.
        const Canvas look = MergeReference::display(*m_stack);
        // What the group's pixels are before its own mode and opacity.
        const Canvas expected = target->IsPassThrough() ? MergeReference::of({target})
                                                        : MergeReference::of(MergeReference::listOf(
                                                              target->GetFirstChild()));
        EXPECT_TRUE(m_stack->MergeGroup(indexOf(target), true, -1, true));
        EXPECT_TRUE(m_stack->MergeGroup(indexOf(target), false, -1, true));
        EXPECT_EQ(tree(), k.tree);
        EXPECT_FALSE(merged()->IsGroup());
        EXPECT_EQ(merged()->GetLayerBlendMode(), k.mode);
        EXPECT_FLOAT_EQ(merged()->GetOpacity(), k.opacity);
        // For the Multiply group this compares the children's composite without the 0.5, which
        // would otherwise count twice on screen.
        EXPECT_TRUE(MergeReference::matches(merged()->GetImage(), 0, 0, expected));
        EXPECT_TRUE(MergeReference::shows(*m_stack, look));
    }
}

// A group qualifies by the layers it holds at any depth: one holding just another empty group is
// refused, P with c and d is accepted.
TEST_F(MergeTree, AGroupMergeIsRefusedForLayersAndAnsweredByLeavesForGroups)
{
    const StackFingerprint before = fingerprintOf(*m_stack);
    EXPECT_FALSE(m_stack->MergeGroup(indexOf(B), false, -1, true));
    EXPECT_FALSE(m_stack->MergeGroup(99, false, -1, true));
    EXPECT_EQ(fingerprintOf(*m_stack), before);

    LayerGroup* empty = makeGroup("empty", kPSDBlendPassThrough, 1.0f, indexOf(M));
    addGroup("inner", -2, empty->GetHandle());
    EXPECT_FALSE(m_stack->MergeGroup(indexOf(empty), true, -1, true)) << "groups only";
    // Only the check is asked for, so P itself is not merged here.
    EXPECT_TRUE(m_stack->MergeGroup(indexOf(P), true, -1, true));
}

TEST_F(MergeTree, MergingTheVisibleLayersMovesHiddenDescendantsToTheTop)
{
    B->SetActive(false, kLayerActiveUser);
    d->SetActive(false, kLayerActiveUser);
    const Canvas look = MergeReference::display(*m_stack);
    // P is listed whole although d is hidden: the reference leaves hidden layers out, so just c
    // contributes.
    const Canvas expected = MergeReference::of({A, P, M});

    EXPECT_TRUE(m_stack->MergeVisibleLayers(true, -1, true));
    EXPECT_TRUE(m_stack->MergeVisibleLayers(false, -1, true));
    // Named after the bottom layer; B stays where it was, d comes out of P.
    EXPECT_EQ(tree(), "A B d");
    // The result sits at the bottom of the stack, in the place of A, and the hidden B therefore
    // ends up above it.
    EXPECT_EQ(merged(), m_stack->GetFirstLayer());
    EXPECT_FALSE(d->IsActive());
    // P is merged away, so d has to leave it first or it would be lost with the group.
    EXPECT_EQ(d->GetParent(), nullptr);
    EXPECT_TRUE(MergeReference::matches(merged()->GetImage(), 0, 0, expected));
    EXPECT_TRUE(MergeReference::shows(*m_stack, look));
}

// A single visible layer is already its own result, but a single visible group still has something
// to merge.
TEST_F(MergeTree, MergingTheVisibleLayersNeedsTwoOrAGroup)
{
    struct Case { const char* name; std::function<std::vector<Layer*>()> hidden; bool answer; };
    const Case cases[] = {
        {"everything hidden", [&] { return std::vector<Layer*>{A, B, cut, P, M}; }, false},
        {"one visible layer", [&] { return std::vector<Layer*>{B, cut, P, M}; }, false},
        {"one visible group", [&] { return std::vector<Layer*>{A, B, cut, P}; }, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TearDown();
        SetUp();
        for (Layer* l : k.hidden())
            l->SetActive(false, kLayerActiveUser);
        const StackFingerprint before = fingerprintOf(*m_stack);
        EXPECT_EQ(m_stack->MergeVisibleLayers(true, -1, true), k.answer);
        // A check must not change the stack even when its answer is yes.
        EXPECT_EQ(fingerprintOf(*m_stack), before) << "check only";
        EXPECT_EQ(m_stack->MergeVisibleLayers(false, -1, true), k.answer);
        // Only a refusal has to leave the stack as it was; an accepted merge changes it.
        if (!k.answer) {
            EXPECT_EQ(fingerprintOf(*m_stack), before);
        }
    }
}

// The base is the lowest layer that takes part: B when only visible layers count, as A is hidden,
// and A itself otherwise. The marker layer survives both ways.
TEST_F(MergeTree, FlatteningKeepsWhatTheCanvasShowed)
{
    struct Case { const char* name; bool visibleOnly; const char* tree; };
    const Case cases[] = {
        // The hidden bottom layer stays; B takes in everything visible above
        // it but the marker layer.
        {"visible only", true, "A B X"},
        // Hidden layers are left out of the picture, as the display leaves
        // them out, and go with the rest.
        {"everything", false, "A X"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TearDown();
        SetUp();
        A->SetActive(false, kLayerActiveUser);
        d->SetActive(false, kLayerActiveUser);
        // Placed between P and M, so the merge has to step over the marker in the middle of the
        // layers it takes in.
        Layer* marker = layer(add("X", indexOf(P)));
        marker->SetLayerFlags(marker->GetLayerFlags() | LayerFlag::kMarker);
        ASSERT_EQ(tree(), "A B cut P(c d) X M(e f)");
        const Canvas look = MergeReference::display(*m_stack);
        const std::string hiddenA = imageHash(A->GetImage());
        // The marker is left out because its pixels must not end up in the base. A is listed but
        // hidden, so it adds nothing.
        const Canvas expected = MergeReference::of({A, B, P, M});

        m_stack->MergeAllLayers(k.visibleOnly);
        EXPECT_EQ(tree(), k.tree);
        if (k.visibleOnly) {
            EXPECT_FALSE(A->IsActive());
            EXPECT_EQ(imageHash(A->GetImage()), hiddenA);
        }
        // Index 1 is the bottom layer: with the hidden A kept, the base B is at 2.
        Layer* base = m_stack->GetLayerFromIndex(k.visibleOnly ? 2 : 1, true);
        // When everything is flattened the base is A, which was hidden, so the merge has to switch
        // it on for the picture to show.
        EXPECT_TRUE(base->IsActive());
        EXPECT_FLOAT_EQ(base->GetOpacity(), 1.0f);
        EXPECT_TRUE(MergeReference::matches(base->GetImage(), 0, 0, expected));
        EXPECT_TRUE(MergeReference::shows(*m_stack, look));
    }
}

TEST_F(MergeTree, FlatteningOntoAGroupGivesALayerInItsPlace)
{
    // The pass-through group becomes the base.
    for (Layer* l : {A, B})
        m_stack->DeleteLayer(l);
    // With A, B and cut gone, P is the lowest layer and has to serve as the base.
    m_stack->DeleteLayer(cut);
    ASSERT_EQ(tree(), "P(c d) M(e f)");
    const Canvas look = MergeReference::display(*m_stack);
    m_stack->MergeAllLayers(false);
    ASSERT_EQ(m_stack->GetLayerCount(true), 1);
    Layer* flat = m_stack->GetFirstLayer();
    // A group cannot hold the flattened pixels, so an ordinary layer must have taken its place.
    EXPECT_FALSE(flat->IsGroup());
    EXPECT_TRUE(MergeReference::shows(*m_stack, look));

    // Nothing visible: nothing happens.
    flat->SetActive(false, kLayerActiveUser);
    const StackFingerprint before = fingerprintOf(*m_stack);
    m_stack->MergeAllLayers(true);
    EXPECT_EQ(fingerprintOf(*m_stack), before);
}

} // namespace
