/*
 * Exercises a layer's identity, copying, properties and place in a group tree, without comparing
 * blended pixels. Tests build layers and groups under a FakeHost, link them with AddLayer, change
 * one thing and read the result back from the layer or its ancestors. The id and name counters are
 * static and shared by the whole process, so tests compare against values read beforehand instead
 * of fixed numbers; the one test that needs a fresh counter skips itself otherwise.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "FakeHost.h"
#include "LayerGroup.h"
#include "LayerTestSupport.h"
#include "ShapeLayer.h"

namespace {

std::string numbered(const char* kind, std::uint32_t number)
{
    return std::string(kind) + "-" + std::to_string(number);
}

// Ids count from 1 across every kind; default names take the name counter's
// number, from 0.
TEST(Layer, IdsAndNamesCountAcrossKinds)
{
    FakeHost host;
    // The id counter holds the next id itself, while the name counter is one ahead of the number
    // the next name gets, hence the minus one. Both must be read before the first layer is made.
    const std::uint64_t id = Layer::LayerIDCounter;
    const std::uint32_t number = Layer::LayerNameCounter - 1;
    qo::Reference<Layer> paint = paintLayer();
    qo::Reference<Layer> mask(new Layer(colourImage(1).get(), nullptr, true, false, LayerFlag::kNewLayer, 0, 0));
    qo::Reference<Layer> stencil(new Layer(colourImage(1).get(), nullptr, false, true, LayerFlag::kNewLayer, 0, 0));
    qo::Reference<LayerGroup> folder = group("Folder");
    qo::Reference<Layer> shape(new ShapeLayer(colourImage().get(), nullptr, nullptr, false, false, kShapeWarp, 0, 0));
    // The shape kind is warp here too, but for a mask the name says MaskShapeLayer: the mask flag
    // decides before the kind does.
    qo::Reference<Layer> maskShape(new ShapeLayer(colourImage(1).get(), nullptr, nullptr, true, false, kShapeWarp, 0, 0));

    struct Expected { Layer* layer; std::string name; };
    const Expected expected[] = {
        {paint.get(), numbered("PaintLayer", number)},
        {mask.get(), numbered("MaskLayer", number + 1)},
        {stencil.get(), numbered("StencilLayer", number + 2)},
        {folder.get(), "Folder"},
        {shape.get(), numbered("WarpShapeLayer", number + 4)},
        {maskShape.get(), numbered("MaskShapeLayer", number + 5)},
    };
    // The ids run without a gap, and so do the name numbers: the folder brings its own name, yet
    // number + 3 is used up and the warp shape gets number + 4.
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(expected[i].layer->GetUniqueID(), id + std::uint64_t(i));
        EXPECT_EQ(nameOf(expected[i].layer), expected[i].name);
    }
    EXPECT_NE(paint->GetHandle(), nullptr);
}

// The null handle names no layer (it is also the "top level" group handle),
// so the first layer of a run has id 1.
TEST(Layer, FirstLayerOfARunHasIdOne)
{
    // Layers made by earlier tests in the same process move the counter, so this test only does
    // its work when it runs first or alone.
    if (Layer::LayerIDCounter != 1)
        GTEST_SKIP() << "layers were made before this test";
    FakeHost host;
    qo::Reference<Layer> first = paintLayer();
    EXPECT_EQ(first->GetUniqueID(), 1u);
    EXPECT_EQ(nameOf(first.get()), "PaintLayer-0");
}

TEST(Layer, CopiesKeepOrDrawIdentity)
{
    FakeHost host;
    qo::Reference<LayerGroup> parent = group("Parent");
    qo::Reference<Layer> source = paintLayer();
    // A parent and a sibling are added so that the null links expected of the copies differ from
    // the source's own situation.
    parent->AddLayer(source.get(), 0, nullptr, true);
    parent->AddLayer(paintLayer().get(), -2, nullptr, true);
    source->SetLayerName(text("Renamed"));
    source->SetMetadata("notes");
    // Cleared so that a copy reading as edited can't have taken that from the source.
    source->SetEdited(false);
    source->SetOpacity(0.25f);
    source->GetPainter();
    const char* strings[] = {"words"};
    source->SetTextObject(new LayerTextObj(strings, nullptr, 1, 1, 1, 0, LayerTextObj::Point()));

    struct Case
    {
        const char* name;
        // A plain function pointer is enough, because the lambdas in the table capture nothing.
        qo::Reference<Layer> (*copy)(Layer*);
        bool keepsId;
        bool usesNameNumber;
        bool keepsMetadata;
    };
    const Case cases[] = {
        {"copy constructor", [](Layer* l) { return qo::Reference<Layer>(new Layer(l)); }, true, false, true},
        {"Clone", [](Layer* l) { return l->Clone(); }, true, false, true},
        {"Replicate", [](Layer* l) { return l->Replicate(); }, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Read afresh in each round, since Replicate moves both counters.
        const std::uint64_t nextId = Layer::LayerIDCounter;
        const std::uint32_t nextNumber = Layer::LayerNameCounter;
        qo::Reference<Layer> copy = c.copy(source.get());
        // A kept id means two layer objects answer to the same id; only Replicate yields a layer
        // that can stand beside its source as a separate one.
        EXPECT_EQ(copy->GetUniqueID() == source->GetUniqueID(), c.keepsId);
        if (!c.keepsId) {
            EXPECT_EQ(copy->GetUniqueID(), nextId);
        }
        // Replicate uses up a name number even though the replica ends up with the source's name,
        // as the next check shows.
        EXPECT_EQ(Layer::LayerNameCounter, nextNumber + (c.usesNameNumber ? 1 : 0));
        EXPECT_EQ(nameOf(copy.get()), "Renamed");
        EXPECT_EQ(copy->GetOpacity(), 0.25f);
        EXPECT_EQ(copy->GetMetadata() != nullptr, c.keepsMetadata);
        // Unlinked, without painter, marked edited, with a text object of its own.
        EXPECT_EQ(copy->GetParent(), nullptr);
        EXPECT_EQ(copy->GetNext(), nullptr);
        EXPECT_EQ(copy->GetPrevious(), nullptr);
        EXPECT_TRUE(copy->IsEdited());
        ASSERT_NE(copy->GetTextObject(), nullptr);
        // Different objects with equal text: changing the words of one copy must not reach the
        // other.
        EXPECT_NE(copy->GetTextObject(), source->GetTextObject());
        EXPECT_STREQ(copy->GetTextObject()->getTextString(0), "words");
        EXPECT_EQ(copy->GetChangeCount(), 0u);
    }
}

TEST(Layer, CopiesShareNoPixelChanges)
{
    FakeHost host;
    qo::Reference<Layer> source = paintLayer();
    fillBox(source->GetImage(), ilTile(0, 0, 0, 300, 200, 1), 0xff0000ffu);
    qo::Reference<Layer> clone = source->Clone();
    qo::Reference<Layer> replica = source->Replicate();
    // The writes come after the copying, so pixel storage that copies may share has to part at
    // this point. Pixel (11, 11) lies in the box written to the source and (21, 21) in the one
    // written to the clone; the replica is never written and must keep the first colour at both.
    fillBox(source->GetImage(), ilTile(10, 10, 0, 5, 5, 1), 0xff00ff00u);
    fillBox(clone->GetImage(), ilTile(20, 20, 0, 5, 5, 1), 0xffff0000u);
    EXPECT_EQ(pixelAt(source->GetImage(), 11, 11), 0xff00ff00u);
    EXPECT_EQ(pixelAt(source->GetImage(), 21, 21), 0xff0000ffu);
    EXPECT_EQ(pixelAt(clone->GetImage(), 11, 11), 0xff0000ffu);
    EXPECT_EQ(pixelAt(clone->GetImage(), 21, 21), 0xffff0000u);
    EXPECT_EQ(pixelAt(replica->GetImage(), 11, 11), 0xff0000ffu);
    EXPECT_EQ(pixelAt(replica->GetImage(), 21, 21), 0xff0000ffu);
}

TEST(Layer, PropertySettersStoreWhatTheyMayHold)
{
    FakeHost host;
    qo::Reference<Layer> layer = paintLayer();
    qo::Reference<LayerGroup> folder = group("Folder");
    EXPECT_EQ(folder->GetLayerBlendMode(), kPSDBlendPassThrough);

    // Pass-through makes sense only for a group, so a plain layer reads normal afterwards.
    layer->SetLayerBlendMode(kPSDBlendPassThrough);
    EXPECT_EQ(layer->GetLayerBlendMode(), kPSDBlendNormal);
    // Multiply goes in first; otherwise the folder, which starts as pass-through, would meet the
    // last check without the setter doing anything.
    folder->SetLayerBlendMode(kPSDBlendMultiply);
    folder->SetLayerBlendMode(kPSDBlendPassThrough);
    EXPECT_EQ(folder->GetLayerBlendMode(), kPSDBlendPassThrough);

    layer->SetLayerColorLabel(3);
    // 8 is out of range, and the label keeps its earlier value instead of being held at a limit.
    layer->SetLayerColorLabel(8);
    EXPECT_EQ(layer->GetLayerColorLabel(), 3u);

    struct Case { const char* name; float given; float stored; };
    const Case cases[] = {
        {"inside", 0.4f, 0.4f},
        {"negative held at 0", -2.0f, 0.0f},
        {"above 1 held at 1", 7.0f, 1.0f},
        {"not a number ignored", std::numeric_limits<float>::quiet_NaN(), 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Back to 1 before each case, so an ignored value shows as 1. This matters for the last
        // row: not-a-number must leave the 1 standing.
        layer->SetOpacity(1.0f);
        layer->SetOpacity(c.given);
        EXPECT_EQ(layer->GetOpacity(), c.stored);
    }
}

// Each round of the upward walk marks every ancestor above it again.
TEST(Layer, OpacityChangeMarksTheAncestors)
{
    FakeHost host;
    qo::Reference<LayerGroup> grandparent = group("Grandparent");
    qo::Reference<LayerGroup> parent = group("Parent");
    qo::Reference<Layer> layer = paintLayer();
    grandparent->AddLayer(parent.get(), 0, nullptr, true);
    parent->AddLayer(layer.get(), 0, nullptr, true);
    // Flags are cleared and counts taken after the tree is linked, so that marks left by AddLayer
    // don't enter the comparison.
    parent->SetDirty(false);
    grandparent->SetDirty(false);
    const std::uint64_t parentCount = parent->GetChangeCount();
    const std::uint64_t grandparentCount = grandparent->GetChangeCount();

    // The layer already has opacity 1, and setting an equal value must not mark anything.
    layer->SetOpacity(1.0f);
    EXPECT_EQ(parent->GetChangeCount(), parentCount);
    EXPECT_EQ(grandparent->GetChangeCount(), grandparentCount);
    EXPECT_FALSE(parent->IsDirty());

    layer->SetOpacity(0.5f);
    // Two rounds are walked: the first, at the parent, marks parent and grandparent, the second
    // marks the grandparent once more. That gives 1 and 2; a walk marking each ancestor once would
    // give 1 and 1.
    EXPECT_EQ(parent->GetChangeCount(), parentCount + 1);
    EXPECT_EQ(grandparent->GetChangeCount(), grandparentCount + 2);
    EXPECT_TRUE(parent->IsDirty());
    EXPECT_TRUE(grandparent->IsDirty());
    EXPECT_TRUE(grandparent->IsThumbnailDirty());
}

TEST(Layer, LockedGroupRefusesUnforcedChildLockChanges)
{
    FakeHost host;
    qo::Reference<LayerGroup> folder = group("Folder");
    qo::Reference<Layer> child = paintLayer();
    folder->AddLayer(child.get(), 0, nullptr, true);
    folder->SetLocked(true, false);
    EXPECT_TRUE(child->IsLocked());
    // While the folder is locked, an unforced change is refused without an error and the child
    // keeps its state. The last step shows the same for locking: after the forced unlock, an
    // unforced lock has no effect either.
    child->SetLocked(false, false);
    EXPECT_TRUE(child->IsLocked());
    child->SetLocked(false, true);
    EXPECT_FALSE(child->IsLocked());
    child->SetLocked(true, false);
    EXPECT_FALSE(child->IsLocked());
}

TEST(Layer, VisibilityThroughPassThroughGroups)
{
    FakeHost host;
    qo::Reference<LayerGroup> outer = group("Outer");
    qo::Reference<LayerGroup> inner = group("Inner");
    qo::Reference<Layer> layer = paintLayer();
    outer->AddLayer(inner.get(), 0, nullptr, true);
    inner->AddLayer(layer.get(), 0, nullptr, true);
    outer->SetActive(false, kLayerActiveUser);
    bool parents = true;
    // The return value speaks for the layer's own switch, still on, while parents is overwritten
    // with the state of the groups above, where outer is off.
    EXPECT_TRUE(layer->isActive(parents, false));
    EXPECT_FALSE(parents);
    // Both groups are still pass-through, so the walk gets as far as outer and finds it off.
    EXPECT_FALSE(layer->isCompositeActive());
    // A group with a composite of its own ends the walk.
    inner->SetLayerBlendMode(kPSDBlendNormal);
    EXPECT_TRUE(layer->isCompositeActive());
    // The variable still holds false from the first call, so reading true afterwards means this
    // call has written it. The second argument is true here and was false there.
    EXPECT_TRUE(layer->isActive(parents, true));
    EXPECT_TRUE(parents);
}

TEST(Layer, PivotIsTheCentreOfTheContentUntilSet)
{
    FakeHost host;
    qo::Reference<Layer> layer = paintLayer();
    // The box covers columns 10 to 20, whose middle column is 15. Halving the width of 11 as a
    // float would give 15.5 instead.
    fillBox(layer->GetImage(), ilTile(10, 0, 0, 11, 4, 1), 0xffffffffu);
    const LayerPivot computed = layer->GetPivot();
    EXPECT_FALSE(computed.set);
    EXPECT_EQ(computed.x, 15.0f);
    LayerPivot chosen;
    chosen.x = 3;
    chosen.y = 4;
    chosen.set = true;
    layer->SetPivot(chosen);
    EXPECT_EQ(layer->GetPivot().x, 3.0f);
}

TEST(Layer, DebugLineOnlyForTheDiagnosticCode)
{
    FakeHost host;
    qo::Reference<Layer> layer = paintLayer();
    layer->SetLayerName(text("Shown"));
    for (int code : {0, 0x2016}) {
        SCOPED_TRACE(code);
        host.setCellDebug(code);
        // Only one capture of stdout may be open at a time, so each round ends its own before the
        // next begins.
        testing::internal::CaptureStdout();
        layer->debug();
        const std::string printed = testing::internal::GetCapturedStdout();
        // Compares two truths, so the line has to appear for 0x2016 and has to be absent for 0.
        EXPECT_EQ(printed.find("Layer[Shown]") != std::string::npos, code == 0x2016) << printed;
    }
}

} // namespace
