#pragma once

#include <cstdint>

#include "SequencePoint.h"
#include "ilPixel.h"
#include "ilTile.h"
#include "qoReference.h"
#include "qoReferenceCount.h"
#include "qoVector.h"

class ilSmartImage;
class ilZUZImage;

// A selection as an 8-bit coverage image (0 not selected, 255 fully selected,
// values between soft edges), with the translation it gets while the user
// drags it, a flag that tells the canvas view to rebuild its outline and a
// flag that it is the whole canvas.  New selections are combined with it by
// replacing, adding or subtracting.
class MaskImage : public qo::ReferenceCount
{
public:
    // How a new coverage image is combined with the mask.
    enum EType : int {
        Replace = 0,  // the mask cleared first, then the new coverage copied in
        Add = 1,      // old + new, saturating (union)
        Subtract = 2, // old x (1 - new / 255)
    };

    // No image yet, no offset, neither flag.
    MaskImage();
    ~MaskImage() override;

    // The coverage image, made empty on first use.
    qo::Reference<ilSmartImage> getZUZImage();
    // image becomes the mask, unmoved.
    void setZUZImage(ilSmartImage* image);

    // The pixel stored at (x, y) belongs to canvas position (x + offsetX,
    // y + offsetY).
    void setOffset(int x, int y);
    void getOffset(int& x, int& y) const;
    // Moves the pixels by the offset, which becomes (0, 0).
    void resetOffset() { _clearOffset(); }

    // Zeros over the image's present bounds.
    void clearImage();
    // Zeros everywhere.
    void clear();
    // Full coverage over the canvas and nothing beyond.
    void maskAll();
    // 255 - coverage over the canvas; what lay beyond the canvas is dropped.
    void invert();

    void applyImage(ilZUZImage* image, EType type) { _blend(image, type); }
    // One closed polygon filled into a fresh image, its edges softened when
    // asked, then combined with the mask.
    void applySequence(const qo::vector<Masking::SequencePoint>& points, EType type, bool smoothEdges);
    void applyBoundaries(const qo::vector<qo::vector<Masking::SequencePoint>>& sequences, EType type,
                         bool smoothEdges);

    // Whether the mask holds no coverage; drops pages of zeros on the way.
    bool isEmpty();
    bool isSelectedAll() const { return m_selectedAll; }
    bool modified() const { return m_modified; }
    void clearModified() { m_modified = false; }

    // The canvas of the current layer stack.
    ilTile canvasTile() const;
    // The image's bounds within the canvas, the offset not applied.
    ilTile imageTile();

private:
    ilSmartImage* image();
    void changed(bool selectedAll = false);
    void _blend(ilZUZImage* source, EType type);
    void _clearOffset();
    void _doInvert();

    qo::Reference<ilSmartImage> m_image;
    int32_t m_offsetX = 0, m_offsetY = 0;
    bool m_modified = false;
    bool m_selectedAll = false;
};
