#pragma once

#include <cstdint>
#include <vector>

#include "PaintOps.h"
#include "ilTile.h"
#include "qoReference.h"

class ilSmartImage;

// A painter that makes every write of another painter (the inner one, its
// letter) respect a selection mask.  Before a write it saves the target's
// pixels of the region about to change; after it, the saved pixels are mixed
// back through the mask: where the mask is 255 the old pixels return, where it
// is 0 the new ones stay, in between the two are blended.
//
// The mask is an 8-bit smart image in its own coordinates: target pixel
// (px, py) is mask pixel (px + offsetX, py + offsetY).  Outside the mask's
// bounds its fill byte counts: 255 protects everything there, 0 nothing.
// Everything else (state, reads of settings) reaches the inner painter
// unchanged.
class MaskingPaintOps : public PaintOps
{
public:
    MaskingPaintOps(PaintOps* inner, ilSmartImage* mask, int offsetX, int offsetY);
    ~MaskingPaintOps() override;

    // Reads the target as it will look once anything saved is mixed back.
    int rect_read(int x, int y, int nx, int ny, void* data, const ilConfig* config) override;
    // The masked writes: results are the inner painter's, or 0 for a write
    // the mask forbids entirely.
    int rect_write(int x, int y, int nx, int ny, void* data, const ilConfig* config) override;
    int rect_copy(int x, int y, int nx, int ny, ilImage* src, int sx, int sy, const ilConfig* config, float fx,
                  float fy) override;
    int rect_fill(int x, int y, int nx, int ny, void* pixel, const ilConfig* config) override;
    // A second begin ends the open operation first; the end mixes back what
    // is saved.
    void BeginOperation() override;
    void EndOperation() override;
    // The target over box as it will look once the saved pixels are mixed
    // back: the target itself while nothing is saved or the mask lets all of
    // box through, else an image of the painter's own, valid until the next
    // call.
    ilImage* GetMaskedTargetImg(const ilTile& box) override;
    // The same preview written as rows of box.nx pixels (the vector resized
    // to box), for a caller that blends them itself: kTarget when the target
    // itself is the preview (nothing written), kUnaligned when box does not lie
    // in one page of the target and its saved copy (GetMaskedTargetImg serves).
    enum class Preview { kTarget, kRows, kUnaligned };
    Preview GetMaskedTargetRows(const ilTile& box, std::vector<uint32_t>& rows);
    // The kernels through which the preview reaches rows of pixels, each
    // over rows rows of width pixels whose starts step by so many pixels: the
    // target's pixels where nothing is mixed back, elsewhere also the saved
    // pixels (stepping as the target's) and the mask's weights to mix them
    // with.  Kernels that copy write the preview itself; kernels that blend
    // show it over what the rows hold, without the mixed pixels being stored.
    struct RowKernels
    {
        void (*target)(uint32_t* out, int64_t outStep, const uint32_t* target, int64_t targetStep, unsigned width,
                       unsigned rows);
        void (*mixed)(uint32_t* out, int64_t outStep, const uint32_t* target, const uint32_t* saved,
                      int64_t targetStep, const uint8_t* mask, int64_t maskStep, unsigned width, unsigned rows);
    };
    // The preview of box through kernels into rows of rowPixels pixels whose
    // first is pixel (box.x, box.y) of out, with GetMaskedTargetRows's
    // results; nothing is written unless kRows.
    Preview PutMaskedTargetRows(const ilTile& box, uint8_t* out, int64_t rowPixels, const RowKernels& kernels);
    // With a mask that protects everything outside its bounds, only the part
    // of the inner painter's bounds under them.
    ilTile getUnMaskedBounds() override;

    // Replaces the inner painter.
    virtual void painter(PaintOps* inner);
    // The offset changes always; the mask only while no operation is open.
    virtual void mask(ilSmartImage* mask, int offsetX, int offsetY);

    // Mixes back and releases what is saved.
    void PostMask();
    // Whether the mask forbids every pixel of box.
    bool MaskObliterates(ilTile box);
    // Saves the target's pixels of box that the mask may protect.
    void PreMask(const ilTile& box);
    // Mixes the saved pixels of region back into painter's target.
    void DoPostMask(PaintOps* painter, const ilTile& region);

private:
    // The first byte of the mask's fill: the protection outside its bounds.
    unsigned int maskFill();
    // The mask's bounds in target coordinates, and any box of the mask's.
    ilTile maskBoundsInTarget();
    ilTile inTarget(const ilTile& maskTile) const;
    // Of box, what the mask (of bounds maskBounds) can protect: all of it
    // when the fill protects, else the part under the mask's bounds.
    ilTile protectable(const ilTile& box, const ilTile& maskBounds);
    // Where mixing back over a region can change a pixel: the protectable part
    // of the region and its pieces, one to a page of the mask, but for those
    // where the mask is 0 all over, told from its solid pages without reading
    // them into memory (a weight of 0 keeps the new pixel exactly).  Whole
    // when no piece was left out.
    struct Mixed
    {
        ilTile region{0, 0, 0, 0, 0, 1};
        std::vector<ilTile> pieces;
        bool whole = false;
    };
    Mixed mixedPieces(const ilTile& region);
    // Mixes the saved pixels back into painter's target over the pieces (the
    // whole region at once when whole).
    void mixBack(PaintOps* painter, const Mixed& mixed);
    // The preview of box written straight into the scratch image's page: the
    // target's rows copied and the saved ones mixed back over the pieces with
    // the mask blend's own row kernel, the bytes of the copy and the mix the
    // scratch painter does.  False, with nothing written, unless box lies in
    // one page of the target, the saved copy and the scratch image alike.
    bool mixIntoScratch(ilImage* target, const ilTile& box, const Mixed& mixed);
    // The same through kernels into rows of rowPixels pixels whose first is
    // pixel (box.x, box.y); false, with nothing written, unless box lies in
    // one page of the target and the saved copy and every page can be had.
    bool mixInto(ilImage* target, const ilTile& box, const Mixed& mixed, uint8_t* out, int64_t rowPixels,
                 const RowKernels& kernels);
    void releaseSaved();

    qo::Reference<ilSmartImage> m_maskedImage;
    qo::Reference<PaintOps> m_maskedPainter;
    qo::Reference<PaintOps> m_inner;
    qo::Reference<ilSmartImage> m_saved;
    qo::Reference<ilSmartImage> m_mask;
    qo::Reference<ilSmartImage> m_shrunkMask;
    int m_offsetX;
    int m_offsetY;
    ilTile m_savedRegion{0, 0, 0, 0, 0, 1};
    bool m_hasSaved = false;
    bool m_operationOpen = false;
};
