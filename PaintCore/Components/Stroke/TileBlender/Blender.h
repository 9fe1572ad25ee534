#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "ilImage.h"
#include "ilLockedTile.h"
#include "ilPageTileManager.h"
#include "ilTile.h"
#include "qoReference.h"

class ilPage;

namespace npc {

class ThreadPool;

// The base of every per-pixel blender: a table of image slots (slot 0 is the
// output) and real-valued parameters, and the walk that turns a box of blend
// coordinates into work.  The box is cut into blocks of at most 256 cells of
// 128 x 128 pixels; for each block the pages of every slot's image are locked,
// the block is cut along all their page grids into pieces in which every image
// is one run of rows of one page, and blend_piece runs for each piece on the
// worker pool.  Pages are locked and unlocked only on the calling thread;
// tasks only read and write through their piece's addresses.
class Blender
{
public:
    // One slot: the image's pixel (0, 0) lies at blend coordinates (x, y).
    struct ImageValue
    {
        qo::Reference<ilImage> image;
        bool written = false; // its pages are locked for writing
        int x = 0;
        int y = 0;
    };

    // One unit of work; its buffers and strides are read through getBuffer
    // and getStride.
    struct BlendPiece
    {
        int64_t width = 0;
        int64_t height = 0;
    };

    // Page lock modes of the image store.
    static constexpr int kLockRead = 0x100;
    static constexpr int kLockReadWrite = 0x300;
    // Below this many pixels in all, a blend's pieces run on the calling
    // thread.
    static constexpr int64_t kInlinePixels = 32768;

    Blender();
    virtual ~Blender();
    Blender(const Blender&) = delete;
    Blender& operator=(const Blender&) = delete;

    // Keeps only the output slot and empties the real values.
    virtual void reset();

    // An image given unwritten takes the written flag of a slot that holds
    // it already; one given written marks every slot that holds it written,
    // so an image that is both output and input is locked for writing.
    void setImage(int index, qo::Reference<ilImage> image, int x, int y, bool written);
    void setOutputImage(qo::Reference<ilImage> image, int x, int y) { setImage(0, std::move(image), x, y, true); }
    const ImageValue& getImage(int index) const { return m_images[size_t(index)]; }
    int getImageCount() const { return int(m_images.size()); }

    void setRealValue(int index, float value);
    // 0 past the end.
    float getRealValue(int index) const;

    int getBlendMode() const { return m_blendMode; }

    // Blends the box (x, y, width and height; a single plane).
    void blend(const ilTile& tile);
    // Blends every recorded tile, 256 tiles to a submission, without cutting
    // them into blocks.
    void blend(const ilPageTileManager& region);

    // The pool the pieces run on; null (the start) means the process's.
    void setThreadPool(ThreadPool* pool) { m_pool = pool; }

    // The current blend's pieces, for blend_piece.
    int getPieceCount() const { return int(m_pieces.size()); }
    const BlendPiece& getPiece(int piece) const { return m_pieces[size_t(piece)]; }
    uint8_t* getBuffer(int piece, int slot) const
    {
        return m_pieceBuffers[size_t(piece) * m_images.size() + size_t(slot)];
    }
    // In pixels; 0 for an absent buffer.
    uint64_t getStride(int piece, int slot) const
    {
        const size_t k = size_t(piece) * m_images.size() + size_t(slot);
        return m_pieceBuffers[k] ? m_pieceStrides[k] : 0;
    }

protected:
    // Blends exactly the pixels of one piece through its buffers; runs on
    // any thread, several at once, and must not change the blender.
    virtual void blend_piece(int piece) = 0;

    void blend_(const ilTile& block);
    void blend_(const std::vector<ilTile>& boxes);
    void blend_(const ilTile* boxes, size_t count);
    // Locks the pages of slot and of every lower slot over box and appends
    // the pieces.
    void iterate_piece(const ilTile& box, int slot);

    int m_blendMode = -1;
    std::vector<ImageValue> m_images;
    std::vector<float> m_realValues;

private:
    // The block clipped to every flat image of the slots.
    ilTile clipToFlatImages(const ilTile& block);
    // The slots that read an image another slot writes at another offset:
    // their pieces would read pixels other pieces are writing.
    void findSlotsReadingWrittenPixels(std::vector<size_t>& slots) const;
    // Points slot at a copy of the pixels it reads over box, kept in
    // m_snapshots until the blend ends.
    void readFromCopy(size_t slot, const ilTile& box);
    void setPageGeometry(size_t slot);
    void appendPiece(const ilTile& box);
    void runPieces();
    void unlockAll();

    std::vector<BlendPiece> m_pieces;
    std::vector<uint8_t*> m_pieceBuffers;  // slot count entries per piece
    std::vector<uint64_t> m_pieceStrides;  // likewise
    // Per slot the pages locked, each with the image it came from.
    std::vector<std::vector<std::pair<ilImage*, ilLockRequest>>> m_locks;
    std::vector<qo::Reference<ilImage>> m_snapshots;
    std::vector<size_t> m_copiedSlots; // kept so that a stamp's blend allocates nothing
    std::vector<ilPage*> m_currentPages;
    std::vector<int64_t> m_pageWidth;    // per slot, for the current blend
    std::vector<int64_t> m_pageHeight;
    std::vector<int64_t> m_bytesPerPixel;
    ThreadPool* m_pool = nullptr;
};

} // namespace npc
