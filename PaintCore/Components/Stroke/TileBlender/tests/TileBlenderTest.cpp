/*
 * Checks how Blender cuts boxes, chooses lock modes and copes with missing pages, using a subclass
 * that records its pieces instead of blending. Most image tests fill pixels with their own
 * coordinates, so a buffer address can be traced back to a blend position on which all slots must
 * agree. Pieces may run on several threads: each gathers its findings locally and merges them
 * under a mutex, and the tests read the totals after blend has returned.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <thread>
#include <tuple>
#include <vector>

#include "BlendTestImages.h"
#include "Blender.h"
#include "ilPageTileManager.h"
#include "ilVQMemoryImg.h"

namespace {

using BlendTestImages::PagedImage;

// Records every piece it is given.  With coordinate images in its slots
// (each pixel holding its own image coordinates), it checks that all slots
// agree on where a pixel of the piece lies and counts how often each blend
// position is covered.
class RecordingBlender : public npc::Blender
{
public:
    struct Piece
    {
        int64_t width, height;
        int pieceCount; // pieces of the submission it belonged to
    };

    std::vector<Piece> pieces() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_pieces;
    }
    int coverage(int x, int y) const
    {
        // Looked up with find, since operator[] would add an entry for each position asked about
        // and inflate coveredPixels.
        const auto it = m_coverage.find({x, y});
        return it == m_coverage.end() ? 0 : it->second;
    }
    int disagreements() const { return m_disagreements; }
    size_t coveredPixels() const { return m_coverage.size(); }

protected:
    void blend_piece(int piece) override
    {
        const BlendPiece& p = getPiece(piece);
        std::vector<std::tuple<int, int, bool>> seen;
        bool missing = false;
        for (int j = 0; j < p.height; ++j) {
            for (int i = 0; i < p.width; ++i) {
                bool have = false, agree = true;
                int bx = 0, by = 0;
                for (int s = 0; s < getImageCount(); ++s) {
                    if (!getImage(s).image)
                        continue;
                    const uint8_t* buffer = getBuffer(piece, s);
                    if (!buffer) {
                        missing = true;
                        continue;
                    }
                    uint32_t v;
                    // The step of 4 bytes assumes 8-bit images with four channels; getStride
                    // counts pixels, so it is scaled as well.
                    std::memcpy(&v, buffer + 4 * (size_t(j) * getStride(piece, s) + size_t(i)), 4);
                    // Removing the bias gives the image coordinate, and the slot's offset turns it
                    // into a blend position: image column 37 in a slot at x = 13 stands for
                    // position 50.
                    const int x = int(v & 0xFFFF) - 32768 + getImage(s).x;
                    const int y = int(v >> 16) - 32768 + getImage(s).y;
                    // Each slot is compared with the one before it, and one mismatch marks the
                    // pixel for good.
                    if (have && (x != bx || y != by))
                        agree = false;
                    bx = x;
                    by = y;
                    have = true;
                }
                // Without images nothing is seen, and only the piece's size is recorded.
                if (have)
                    seen.emplace_back(bx, by, agree);
            }
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pieces.push_back({p.width, p.height, getPieceCount()});
        // A piece lacking a buffer is listed but covers nothing, so a page without its signature
        // shows up in the coverage just like a withheld one.
        if (missing)
            return;
        for (const auto& [x, y, agree] : seen) {
            ++m_coverage[{x, y}];
            m_disagreements += !agree;
        }
    }

private:
    mutable std::mutex m_mutex;
    std::vector<Piece> m_pieces;
    std::map<std::pair<int, int>, int> m_coverage;
    int m_disagreements = 0;
};

// Each pixel holds its image coordinates (offset by 32768) over the box.
uint32_t coordinates(int x, int y)
{
    // x takes the low 16 bits and y the high ones. The bias keeps negative coordinates from
    // spilling into the other half: -1 is stored as 32767.
    return uint32_t(x + 32768) | uint32_t(y + 32768) << 16;
}

// The box is in image coordinates, so callers subtract the slot's offset from blend positions
// first.
void fillCoordinates(PagedImage& image, int x0, int y0, int w, int h)
{
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            image.setPixel(x, y, coordinates(x, y));
}

qo::Reference<ilVQMemoryImg> flatCoordinates(int w, int h)
{
    qo::Reference<ilVQMemoryImg> image(new ilVQMemoryImg(ilSize(w, h, 1, 4), ilUChar, ilInterleaved));
    uint32_t* p = reinterpret_cast<uint32_t*>(image->getData());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p[size_t(y) * w + x] = coordinates(x, y);
    return image;
}

TEST(TileBlender, BoxesAreCutIntoBlocksOfAtMost256Cells)
{
    struct Run
    {
        int count, width, height;
    };
    struct Case
    {
        const char* name;
        int width, height;
        std::vector<Run> blocks; // in order, as runs of equal blocks
    };
    // 40000 is 19 * 2048 + 1088, so each full band has 19 square blocks and one 1088 wide. The
    // last band is 9 cells high and allows blocks of 28 cells: eleven of 3584 pixels and one of
    // 576.
    std::vector<Run> square;
    for (int band = 0; band < 19; ++band) {
        square.push_back({19, 2048, 2048});
        square.push_back({1, 1088, 2048});
    }
    square.push_back({11, 3584, 1088});
    square.push_back({1, 576, 1088});
    const Case cases[] = {
        {"300 x 300, nine cells", 300, 300, {{1, 300, 300}}},
        {"4000 x 100, 32 cells", 4000, 100, {{1, 4000, 100}}},
        {"40000 x 40000: square blocks", 40000, 40000, square},
        {"40000 x 1000: a remainder band only", 40000, 1000, {{9, 4096, 1000}, {1, 3136, 1000}}},
        {"1000 x 5000: one band and a remainder", 1000, 5000, {{1, 1000, 4096}, {1, 1000, 904}}},
        {"16 x 16 cells exactly", 2048, 2048, {{1, 2048, 2048}}},
        {"no width", 0, 100, {}},
        {"negative height", 100, -3, {}},
    };
    for (const Case& c : cases) {
        // With no slots set, no page grid cuts a block, so each one arrives as a single piece.
        // Single pieces run on the calling thread, which is why their order can be compared.
        RecordingBlender b;
        b.blend(ilTile(-7, 11, 0, c.width, c.height, 1));
        std::vector<RecordingBlender::Piece> expected;
        for (const Run& r : c.blocks)
            for (int k = 0; k < r.count; ++k)
                expected.push_back({r.width, r.height, 1});
        const auto got = b.pieces();
        ASSERT_EQ(got.size(), expected.size()) << c.name;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].width, expected[i].width) << c.name << ", block " << i;
            EXPECT_EQ(got[i].height, expected[i].height) << c.name << ", block " << i;
            // A count of 1 shows that each block was a submission of its own.
            EXPECT_EQ(got[i].pieceCount, 1) << c.name << ", block " << i;
        }
    }
}

TEST(TileBlender, DirtyRegionsGoIn256TileSubmissionsUncut)
{
    ilPageTileManager region;
    // The tiles stand 128 apart but measure 100 x 90, which leaves gaps between them. The
    // assertion below makes sure that syncing keeps all 600 separate.
    for (int k = 0; k < 600; ++k)
        region.appendTile(ilTile((k % 30) * 128, (k / 30) * 128, 0, 100, 90, 1));
    region.forceSyncPagsAndTiles();
    ASSERT_EQ(region.getTiles().size(), 600u);

    RecordingBlender b;
    b.blend(region);
    // Pieces may finish in any order, so they are grouped by the size of their submission. Two
    // full submissions put 2 * 256 = 512 pieces under 256, and the last one puts 88 under 88.
    std::map<int, int> bySubmission; // pieces seen per submission size
    for (const auto& p : b.pieces()) {
        ++bySubmission[p.pieceCount];
        EXPECT_EQ(p.width, 100);
        EXPECT_EQ(p.height, 90);
    }
    EXPECT_EQ(bySubmission, (std::map<int, int>{{88, 88}, {256, 512}}));

    RecordingBlender none;
    none.blend(ilPageTileManager());
    EXPECT_TRUE(none.pieces().empty());
}

TEST(TileBlender, PiecesLieInOnePageOfEverySlotAndTileTheBlock)
{
    // Three page grids: 64 x 48 and 100 x 30 pages at different offsets, and a
    // flat image (one page) that also clips the box.
    qo::Reference<PagedImage> output(new PagedImage(64, 48, 4));
    qo::Reference<PagedImage> input(new PagedImage(100, 30, 4));
    qo::Reference<ilVQMemoryImg> flat = flatCoordinates(300, 200);
    const ilTile box(50, 60, 0, 400, 300, 1);
    fillCoordinates(*output, box.x, box.y, box.nx, box.ny);
    // Slot 1 lies at (13, -7), so blend position (50, 60) reads its pixel (37, 67).
    fillCoordinates(*input, box.x - 13, box.y + 7, box.nx, box.ny);

    RecordingBlender b;
    b.setOutputImage(output, 0, 0);
    b.setImage(1, input, 13, -7, false);
    b.setImage(2, flat, 30, 65, false);
    b.blend(box);

    EXPECT_EQ(b.disagreements(), 0);
    // The flat image covers blend positions 30 .. 329 by 65 .. 264.
    const ilTile expected(ilTile(30, 65, 0, 300, 200, 1), box);
    // Each position must be covered once inside the common area and not at all outside it, which
    // catches gaps and overlaps alike.
    int wrong = 0;
    for (int y = box.y; y < box.y + box.ny; ++y)
        for (int x = box.x; x < box.x + box.nx; ++x)
            wrong += b.coverage(x, y) != (expected.contains(x, y, 0) ? 1 : 0);
    EXPECT_EQ(wrong, 0);
    // The common area is 280 x 200 = 56000 pixels. Comparing totals also catches coverage outside
    // the box, where the loop above does not look.
    EXPECT_EQ(b.coveredPixels(), size_t(expected.volume()));
    // The output's pages alone would give 6 x 5 = 30 pieces and the input's 4 x 8 = 32, so more
    // than 40 shows that both grids cut.
    EXPECT_GT(b.pieces().size(), 40u);

    // Every lock on the calling thread, every lock given back.
    for (PagedImage* image : {output.get(), input.get()}) {
        // 56000 pixels exceed kInlinePixels, so the pieces go to the pool while the locks must
        // stay on this thread.
        EXPECT_EQ(image->m_lockThreads, std::set<std::thread::id>{std::this_thread::get_id()});
        EXPECT_EQ(image->m_outstanding, 0);
    }
    EXPECT_EQ(output->m_modes, std::set<int>{npc::Blender::kLockReadWrite});
    EXPECT_EQ(input->m_modes, std::set<int>{npc::Blender::kLockRead});
}

TEST(TileBlender, AnImageThatIsOutputAndInputIsWrittenInBoth)
{
    qo::Reference<PagedImage> image(new PagedImage(128, 128, 4));
    fillCoordinates(*image, 0, 0, 200, 200);
    RecordingBlender b;
    b.setOutputImage(image, 0, 0);
    // Index 2 leaves slot 1 empty, so the walk also has to step over a gap. Both offsets are
    // equal, so slot 2 uses the image itself, not a copy.
    b.setImage(2, image, 0, 0, false);
    EXPECT_TRUE(b.getImage(2).written);
    b.blend(ilTile(0, 0, 0, 200, 200, 1));
    // The set would also hold kLockRead if slot 2 had locked the image for reading only.
    EXPECT_EQ(image->m_modes, std::set<int>{npc::Blender::kLockReadWrite});

    // Written first as an input, then unwritten elsewhere: the flag follows.
    qo::Reference<PagedImage> other(new PagedImage(128, 128, 4));
    b.setImage(3, other, 0, 0, true);
    b.setImage(4, other, 0, 0, false);
    EXPECT_TRUE(b.getImage(4).written);
    // Two rules give true here: slot 0 is written whatever is passed, and the image is already
    // written in slots 3 and 4.
    b.setImage(0, other, 0, 0, false);
    EXPECT_TRUE(b.getImage(0).written);
}

TEST(TileBlender, AMissingPageCostsOnlyItsOwnStretch)
{
    // The two failures take different paths: a withheld page yields no piece at all, while one
    // without its signature yields a piece with a null buffer.
    struct Case
    {
        const char* name;
        bool spoil; // handed out without its signature instead of withheld
    };
    for (const Case& c : {Case{"withheld", false}, Case{"without signature", true}}) {
        qo::Reference<PagedImage> output(new PagedImage(64, 64, 4));
        fillCoordinates(*output, 0, 0, 256, 192);
        // The first page of the middle row, and one inside the last row.
        for (auto [px, py] : {std::pair<int, int>{0, 64}, {128, 128}}) {
            if (c.spoil)
                output->spoil(px, py);
            else
                output->withhold(px, py);
        }
        RecordingBlender b;
        b.setOutputImage(output, 0, 0);
        b.blend(ilTile(0, 0, 0, 256, 192, 1));
        int wrong = 0;
        for (int y = 0; y < 192; ++y)
            for (int x = 0; x < 256; ++x) {
                // These are the areas of the two 64 x 64 pages chosen above; the other ten of the
                // twelve pages must be covered once.
                const bool lost = (x < 64 && y >= 64 && y < 128) || (x >= 128 && x < 192 && y >= 128);
                wrong += b.coverage(x, y) != (lost ? 0 : 1);
            }
        EXPECT_EQ(wrong, 0) << c.name;
        // A page without its signature was still locked, so it has to be given back too.
        EXPECT_EQ(output->m_outstanding, 0) << c.name;
    }
}

TEST(TileBlender, ABoxThatMissesAFlatImageBlendsNothing)
{
    qo::Reference<ilVQMemoryImg> flat = flatCoordinates(50, 50);
    RecordingBlender b;
    b.setOutputImage(flat, 0, 0);
    // The image covers 0 .. 49, so this box starts at the first position past it. The next one
    // ends at -1, just before it.
    b.blend(ilTile(50, 0, 0, 100, 100, 1));
    b.blend(ilTile(-100, -100, 0, 100, 100, 1));
    EXPECT_TRUE(b.pieces().empty());
}

TEST(TileBlender, RealValuesAndReset)
{
    RecordingBlender b;
    EXPECT_EQ(b.getBlendMode(), -1);
    EXPECT_EQ(b.getRealValue(3), 0.0f);
    b.setRealValue(3, 2.5f);
    EXPECT_EQ(b.getRealValue(3), 2.5f);
    // Setting index 3 filled the entries below it with 0.
    EXPECT_EQ(b.getRealValue(1), 0.0f);
    qo::Reference<PagedImage> image(new PagedImage(128, 128, 4));
    b.setOutputImage(image, 1, 2);
    // Gives reset an extra slot to drop; the output in slot 0 has to survive.
    b.setImage(3, image, 0, 0, false);
    b.reset();
    EXPECT_EQ(b.getImageCount(), 1);
    EXPECT_EQ(b.getImage(0).image.get(), image.get());
    EXPECT_EQ(b.getRealValue(3), 0.0f);
}

} // namespace
