// The blend cache keeps composites of runs of bottom layers by their ids, so
// that the composite below the current layer restarts from the longest run
// that is still unchanged.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LayerTestSupport.h"
#include "LayersBlendCache.h"

namespace {

// Drives LayersBlendCache with small images stored under runs of layer ids, then checks which
// entries remain or which run answers a lookup. marked() gives each image a known value, so a
// pixel read back tells which entry was served, and idText() turns the entries into one string
// that shows both ids and order. The tests build their own caches and share no state. Where the
// canvas matters, it is set before an image is stored, because an entry belongs to the canvas it
// was composed over.
qo::vector<unsigned int> ids(std::initializer_list<unsigned int> values)
{
    return qo::vector<unsigned int>(values);
}

// An image holding value over a small box, so that copies can be told apart.
qo::Reference<ilSmartImage> marked(std::uint32_t value)
{
    qo::Reference<ilSmartImage> image = colourImage(4);
    // The box covers x and y from 0 to 3, so tests read the value at (1, 1) or (2, 2), while (10,
    // 10) lies outside it.
    fillBox(image.get(), ilTile(0, 0, 0, 4, 4, 1), value);
    return image;
}

// Ids are joined with no separator, so {1, 2, 3} gives "123" and {12, 3} would give the same.
// Stored ids must therefore have one digit. An empty cache gives "".
std::string idText(const LayersBlendCache& cache)
{
    std::string text;
    for (int e = 0; e < cache.GetEntryCount(); ++e) {
        text += e ? " | " : "";
        for (unsigned int id : cache.GetEntry(e).layerIds)
            text += std::to_string(id);
    }
    return text;
}

TEST(LayersBlendCache, KeepsRunsOfThreeSixNine)
{
    LayersBlendCache cache;
    qo::vector<unsigned int> run;
    std::vector<std::string> stored;
    // The run is offered after each added id, but the text changes only at 3, 6 and 9 ids. With id
    // 4 the cache still reads "123".
    for (unsigned int id = 1; id <= 9; ++id) {
        run.append(id);
        cache.NotifyCacheImage(run, marked(id).get());
        stored.push_back(idText(cache));
    }
    const std::vector<std::string> expected = {"", "", "123", "123", "123", "123 | 123456", "123 | 123456",
                                               "123 | 123456", "123 | 123456 | 123456789"};
    EXPECT_EQ(stored, expected);
}

TEST(LayersBlendCache, AnEqualLengthDoesNotStopCaching)
{
    LayersBlendCache cache;
    cache.NotifyCacheImage(ids({1, 2, 3}), marked(1).get());
    // This run is as long as the stored one but shares no id with it, so both must be kept, in the
    // order they came.
    cache.NotifyCacheImage(ids({4, 5, 6}), marked(2).get());
    EXPECT_EQ(idText(cache), "123 | 456");
}

TEST(LayersBlendCache, FindsTheLongestMatchingPrefix)
{
    struct Case { const char* name; qo::vector<unsigned int> asked; bool found; unsigned int last; std::uint32_t pixel; };
    LayersBlendCache cache;
    cache.NotifyCacheImage(ids({1, 2, 3}), marked(0xff000001u).get());
    cache.NotifyCacheImage(ids({1, 2, 3, 4, 5, 6}), marked(0xff000002u).get());
    cache.NotifyCacheImage(ids({1, 2, 3, 4, 5, 6, 7, 8, 9}), marked(0xff000003u).get());
    // For {1, 2, 3, 4} the six-id entry is too long to match, so the three-id entry answers with
    // last id 3 and its own pixel. A miss expects last to be 0 and the destination's pixel at (1,
    // 1) to read 0.
    const Case cases[] = {
        {"shorter than the second entry", ids({1, 2, 3, 4}), true, 3, 0xff000001u},
        {"exactly the second entry", ids({1, 2, 3, 4, 5, 6}), true, 6, 0xff000002u},
        {"longer than every entry", ids({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), true, 9, 0xff000003u},
        {"a changed first layer", ids({7, 2, 3, 4}), false, 0, 0},
        {"shorter than every entry", ids({1, 2}), false, 0, 0},
        {"nothing asked", ids({}), false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        unsigned int last = 0;
        qo::Reference<ilSmartImage> destination = colourImage(4);
        fillBox(destination.get(), ilTile(10, 10, 0, 2, 2, 1), 0xff00ff00u);
        EXPECT_EQ(cache.GetCacheImage(c.asked, last, destination.get()), c.found);
        EXPECT_EQ(last, c.last);
        EXPECT_EQ(pixelAt(destination.get(), 1, 1), c.pixel);
        // Pixels outside the cached image's bounds stay as they were.
        EXPECT_EQ(pixelAt(destination.get(), 10, 10), 0xff00ff00u);
    }
}

TEST(LayersBlendCache, AMatchMustBeAPrefixOfWhatIsAsked)
{
    LayersBlendCache cache;
    cache.NotifyCacheImage(ids({1, 2, 3}), marked(1).get());
    cache.NotifyCacheImage(ids({1, 2, 3, 4, 5, 6}), marked(2).get());
    unsigned int last = 0;
    // The six-id entry has the asked length and the same last id but differs at the fifth, 5
    // against 9, so the three-id entry answers. With a null destination the lookup still reports
    // the match and its last id.
    EXPECT_TRUE(cache.GetCacheImage(ids({1, 2, 3, 4, 9, 6}), last, nullptr));
    EXPECT_EQ(last, 3u);
}

TEST(LayersBlendCache, AChangedLayerDropsEveryEntryHoldingIt)
{
    struct Case { const char* name; qo::vector<unsigned int> changed; const char* left; };
    // With {1, 8}, id 1 drops both "123" and "123456" and id 8 drops "789", which leaves nothing.
    const Case cases[] = {
        {"the second layer", ids({2}), "789"},
        {"only in the longer entry", ids({5}), "123 | 789"},
        {"several at once", ids({1, 8}), ""},
        {"an id no entry holds", ids({42}), "123 | 123456 | 789"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayersBlendCache cache;
        cache.NotifyCacheImage(ids({1, 2, 3}), marked(1).get());
        cache.NotifyCacheImage(ids({1, 2, 3, 4, 5, 6}), marked(2).get());
        cache.NotifyCacheImage(ids({7, 8, 9}), marked(3).get());
        // One changed id goes through the single call and several go through the list call, so the
        // table covers both.
        if (c.changed.size() == 1)
            cache.NotifyLayerChanged(c.changed[0]);
        else
            cache.NotifyLayersChanged(c.changed);
        EXPECT_EQ(idText(cache), c.left);
    }
}

TEST(LayersBlendCache, RemapsIdsPairByPair)
{
    LayersBlendCache cache;
    cache.NotifyCacheImage(ids({1, 2, 3}), marked(1).get());
    cache.NotifyCacheImage(ids({1, 2, 3, 4, 5, 6}), marked(2).get());
    // The pairs are 2 to 7, 5 to 8 and 2 to 9. The first pair for id 2 decides: "123" becomes
    // "173", not "193".
    cache.RemapLayerIds(ids({2, 5, 2}), ids({7, 8, 9}));
    EXPECT_EQ(idText(cache), "173 | 173486");
    cache.Clear();
    EXPECT_EQ(cache.GetEntryCount(), 0);
}

TEST(LayersBlendCache, AssignedCachesShareNoImages)
{
    LayersBlendCache source;
    source.NotifyCacheImage(ids({1, 2, 3}), marked(0xff0000ffu).get());
    LayersBlendCache copy;
    copy.NotifyCacheImage(ids({4, 5, 6}), marked(1).get());
    copy = source;
    // The assignment must replace the old "456" entry. The test stops here on a mismatch, since
    // the lines below read entry 0.
    ASSERT_EQ(idText(copy), "123");
    EXPECT_NE(copy.GetEntry(0).image.get(), source.GetEntry(0).image.get());
    // Painting the source's image in place would show in the copy if both held the same pixels.
    fillBox(source.GetEntry(0).image.get(), ilTile(0, 0, 0, 4, 4, 1), 0xff00ff00u);
    EXPECT_EQ(pixelAt(copy.GetEntry(0).image.get(), 2, 2), 0xff0000ffu);
    // Assigning a cache to itself must not empty it, as clearing the target before copying would.
    copy = copy;
    EXPECT_EQ(idText(copy), "123");
}

// Entries serve only the canvas and background they were composed over; a
// copied cache keeps what its entries lie over.
TEST(LayersBlendCache, EntriesServeOnlyTheCanvasAndBackgroundTheyLieOver)
{
    const ilTile canvas(0, 0, 0, 300, 200, 1);
    const std::uint32_t paper = 0xffffffffu;
    struct Case { const char* name; ilTile box; std::uint32_t background; bool served; };
    // The moved canvas keeps its 300 by 200 size, so comparing sizes alone would wrongly serve it.
    const Case cases[] = {
        {"the same canvas and background", canvas, paper, true},
        {"a canvas of one pixel", ilTile(0, 0, 0, 1, 1, 1), paper, false},
        {"a wider canvas", ilTile(0, 0, 0, 400, 200, 1), paper, false},
        {"a canvas moved by an offset", ilTile(-5, 0, 0, 300, 200, 1), paper, false},
        {"another background", canvas, 0xff000000u, false},
        {"the background off", canvas, 0u, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayersBlendCache made;
        made.SetCanvas(canvas, paper);
        made.NotifyCacheImage(ids({1, 2, 3}), marked(1).get());
        LayersBlendCache copied;
        // SetCanvas was not called on this cache before, so it can serve the entry only if the
        // assignment brought the canvas and background along.
        copied = made;
        for (LayersBlendCache* cache : {&made, &copied}) {
            cache->SetCanvas(c.box, c.background);
            unsigned int last = 0;
            EXPECT_EQ(cache->GetCacheImage(ids({1, 2, 3, 4}), last, nullptr), c.served);
            // What another canvas left is gone, not kept for later.
            cache->SetCanvas(canvas, paper);
            EXPECT_EQ(cache->GetEntryCount(), c.served ? 1 : 0);
        }
    }
}

} // namespace
