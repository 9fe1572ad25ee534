/*
 * Exercises qoFileIOContext and the base behaviour of qoImageFileIO: default values, extension
 * matching, placeholder metadata and the layer listing that an export works from. The listing
 * tests build a headless engine, point the context at its layer stack, and flatten what
 * collectLayers returns into short records or strings, so that one comparison checks order, index
 * and depth together. The flipbook test goes through a frame set instead, where the layers come
 * from two stacks and the names from the export options.
 */
#include "qoFileIOContext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AnimFrames.h"
#include "HeadlessEngine.h"
#include "Layer.h"
#include "LayerStack.h"
#include "PaintManager.h"
#include "ilSmartImage.h"
#include "qoFileMetadata.h"
#include "qoImageFileIO.h"

namespace {

// A format that says yes to everything it is asked about its lists.
class ListsOnly : public qoImageFileIO
{
public:
    explicit ListsOnly(std::vector<const wchar_t*> writes)
    {
        // The write list comes from each test, while the read list is fixed, so a match on one
        // list cannot be mistaken for a match on the other.
        for (const wchar_t* e : writes)
            m_writeExtensions.append(qoString::IString(e));
        m_readExtensions.append(qoString::IString(L".abc"));
    }
    bool canRead() const override { return true; }
    bool canWrite() const override { return true; }
    bool willLoseData(int) const override { return false; }
    bool open(qoFileIOContext&) override { return false; }
    bool save(qoFileIOContext&) override { return false; }
    bool supportMultiLayers() const override { return true; }
    bool getFlattenedImageSize(const qoOS::Filename&, int&, int&) override { return false; }
    bool readFlattenedImage(qoFileIOContext&) override { return false; }
};

TEST(FileIOContext, ANewContextHoldsTheDefaults)
{
    qoFileIOContext context;
    EXPECT_EQ(context.m_layerStack, -1);
    EXPECT_TRUE(context.m_readOnly);
    EXPECT_TRUE(context.m_createFolder);
    EXPECT_TRUE(context.m_exportOptions.m_loop);
    EXPECT_TRUE(context.m_exportOptions.m_includeBackgroundColor);
    EXPECT_EQ(context.m_size, ilSize(0, 0, 1, 4));
    EXPECT_FALSE(context.m_export);
    EXPECT_FALSE(context.m_layersLoaded);
    EXPECT_STREQ(context.GetPerspectiveData(), "");
    context.SetPerspectiveData("p 1 2");
    EXPECT_STREQ(context.GetPerspectiveData(), "p 1 2");
    // Null is accepted as "no data" and reads back as an empty string. EXPECT_STREQ tells a null
    // pointer from an empty string, so the getter must never return null here.
    context.SetPerspectiveData(nullptr);
    EXPECT_STREQ(context.GetPerspectiveData(), "");
}

TEST(FileIOContext, ExtensionsAndBaseMetadata)
{
    ListsOnly star({L".png", L"*"});
    ListsOnly plain({L".png"});
    // A "*" entry in the write list matches whatever extension is asked for, even one listed
    // nowhere.
    EXPECT_TRUE(star.matchWriteExtension(".unheard-of"));
    EXPECT_TRUE(plain.matchWriteExtension(".png"));
    EXPECT_FALSE(plain.matchWriteExtension(".PNG")) << "callers lower-case first";
    EXPECT_FALSE(plain.matchWriteExtension(".jpeg"));
    EXPECT_TRUE(plain.matchReadExtension(".abc"));
    // The wildcard belongs to the write list alone. The read list of this object holds just
    // ".abc", so ".png" is refused.
    EXPECT_FALSE(star.matchReadExtension(".png"));

    qoFileIOContext context;
    qoFileMetadata metadata;
    // The stub does not override getFileMetadata, so this is the base answer: it succeeds with a
    // 100 by 100, one-layer placeholder although open() returns false.
    EXPECT_TRUE(plain.getFileMetadata(context, metadata));
    EXPECT_EQ(metadata.m_width, 100);
    EXPECT_EQ(metadata.m_height, 100);
    EXPECT_EQ(metadata.m_layerCount, 1);
}

// One listed layer reduced to what the tests compare. The equality operator lets EXPECT_EQ compare
// whole vectors, and the stream operator below makes a mismatch readable.
struct Collected {
    std::string name;
    int index;
    int depth;
    bool operator==(const Collected& o) const { return name == o.name && index == o.index && depth == o.depth; }
};

std::ostream& operator<<(std::ostream& out, const Collected& c)
{
    return out << "(" << c.name << " " << c.index << " " << c.depth << ")";
}

// Runs collectLayers and checks what must hold for each entry outside a flipbook export, then
// returns the reduced list. Callers that ignore the result still get these checks.
std::vector<Collected> collect(qoFileIOContext& context)
{
    // The vector starts with a stale entry on purpose: collectLayers must replace the contents,
    // not append to them. The unknown-stack case relies on this when it expects an empty list.
    std::vector<qoFileIOContext::LayerInfo> layers = {qoFileIOContext::LayerInfo()};
    context.collectLayers(layers);
    std::vector<Collected> out;
    for (const qoFileIOContext::LayerInfo& info : layers) {
        EXPECT_EQ(info.m_stackHandle, context.m_layerStack);
        // An entry may carry no layer at all. Such a group marker has a null handle and is shown
        // as "-" in the reduced list.
        EXPECT_EQ(info.m_handle, info.m_layer ? info.m_layer->GetHandle() : nullptr);
        EXPECT_TRUE(info.m_name.isEmpty()) << "names are given only to flipbook exports";
        out.push_back({info.m_layer ? info.m_layer->GetLayerName().asUTF8() : "-", info.m_layerIndex, info.m_depth});
    }
    return out;
}

TEST(FileIOContext, CollectLayersListsGroupsWithMarkers)
{
    HeadlessEngine engine;
    void* group = engine.addGroup("G");
    engine.addLayer("x", nullptr, group);
    engine.addLayer("y", nullptr, group);
    qoFileIOContext context;
    context.m_layerStack = engine.stack();
    // The export flag is left off, so this name must not reach any entry; collect() checks that
    // the names stay empty.
    context.m_exportOptions.m_layerNames.append(qoString::IString(L"ignored"));
    // The group opens with a marker that has no layer, index -1 and the depth of the group itself.
    // Its children follow one level deeper, and the group layer closes the run, with index 3 after
    // x at 1 and y at 2.
    EXPECT_EQ(collect(context), (std::vector<Collected>{{"-", -1, 1}, {"x", 1, 2}, {"y", 2, 2}, {"G", 3, 1}}));
}

TEST(FileIOContext, CollectLayersLeavesOutTopLevelStencilsOnly)
{
    HeadlessEngine engine;
    engine.addLayer("paint");
    // Both the mask and the stencil use this one-channel image, so the channel count alone cannot
    // be what leaves a layer out.
    qo::Reference<ilSmartImage> oneChannel(new ilSmartImage(ilPixel(ilUChar, 1)));
    engine.addLayer("mask", oneChannel.get());
    LayerStack* stack = engine.layerStack();
    stack->AddLayer(oneChannel.get(), nullptr, false, true, false, false, ShapeType(0), -2, false, 0, 0, false,
                    nullptr, true);
    stack->GetCurrentLayerObject()->SetLayerName(qoString::IString(L"stencil"));
    qoFileIOContext context;
    context.m_layerStack = engine.stack();
    // The ordinary layer with one channel stays in the list at index 2; the stencil added after it
    // is gone.
    EXPECT_EQ(collect(context), (std::vector<Collected>{{"paint", 1, 1}, {"mask", 2, 1}}));

    context.m_layerStack = 77;
    EXPECT_TRUE(collect(context).empty()) << "no such stack";
}

// A flipbook export lists the background's layers, then those of the key
// frame covering the first frame exported, under the names the export gives.
TEST(FileIOContext, CollectLayersOfAFlipbookFrame)
{
    HeadlessEngine engine;
    AnimFrames frames;
    ASSERT_TRUE(frames.initialize(FakeHost::viewerParms(64, 48), -1, qoString::IString(L"Paper"),
                                  qoString::IString(L"Ink"), nullptr, true));
    ASSERT_TRUE(frames.addKeyFrame(5, -1, nullptr, false, false));
    // After the move the key frames stand at 3 and 5, so frame 4 is held by key frame 3 and frame
    // 2 comes before any key frame.
    ASSERT_TRUE(frames.reorderKeyFrame(1, 3, true, false));
    const int background = frames.getBackgroundLayerStackHandle();
    const int third = frames.getKeyFrame(3)->getLayerStackHandle();
    PaintCore.SetLayerName(qoString::IString(L"Pencil"), 1, third);
    qoFileIOContext context;
    context.m_layerStack = engine.stack();
    context.m_export = true;
    context.m_animFrames = &frames;
    // Names are handed out in listing order across both stacks: "bg" goes to the background layer,
    // "lower" to the first layer of the key frame. With two names for three layers, the last one,
    // Ink, gets an empty name.
    context.m_exportOptions.m_layerNames.append(qoString::IString(L"bg"));
    context.m_exportOptions.m_layerNames.append(qoString::IString(L"lower"));

    struct Case { const char* name; int startFrame; std::vector<std::string> expected; };
    // Each expected string reads: stack (0 background, 1 key frame 3), layer index, depth, the
    // layer's own name, the export's name. The trailing space after "Ink" is the empty export
    // name.
    const Case cases[] = {
        {"a frame held by key frame 3", 4, {"0 1 1 Paper bg", "1 1 1 Pencil lower", "1 2 1 Ink "}},
        {"key frame 3 itself", 3, {"0 1 1 Paper bg", "1 1 1 Pencil lower", "1 2 1 Ink "}},
        {"before the first key frame", 2, {"0 1 1 Paper bg"}},
        {"no frame number", 0, {"0 1 1 Paper bg"}},
    };
    for (const Case& c : cases) {
        context.m_exportOptions.m_startFrame = c.startFrame;
        std::vector<qoFileIOContext::LayerInfo> layers;
        context.collectLayers(layers);
        std::vector<std::string> seen;
        for (const qoFileIOContext::LayerInfo& info : layers) {
            // Handles are turned into small fixed numbers so the expected strings do not depend on
            // the values the engine hands out; -1 would expose a layer from some other stack.
            const int which = info.m_stackHandle == background ? 0 : info.m_stackHandle == third ? 1 : -1;
            const std::string own = info.m_layer->GetLayerName().asUTF8();
            seen.push_back(std::to_string(which) + " " + std::to_string(info.m_layerIndex) + " " +
                           std::to_string(info.m_depth) + " " + own + " " + info.m_name.asUTF8());
        }
        EXPECT_EQ(seen, c.expected) << c.name;
    }

    // The frame set and the names stay in place, so only the flag separates this call from the
    // export above. The expectations inside collect() do the checking.
    context.m_export = false;
    context.m_exportOptions.m_startFrame = 4;
    collect(context); // not an export: the job's own stack, no names
    frames.deleteAll();
}

} // namespace
