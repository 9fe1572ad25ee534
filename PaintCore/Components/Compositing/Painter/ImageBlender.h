#pragma once

#include "Resource.h"
#include "qoReference.h"

class ilImage;
class PaintOps;
struct ilConfig;

// The small compositing object of the interface code: it draws boxes of
// images and boxes of one colour into its target (icons, swatches,
// thumbnails, overlays) under one of five compositing rules, through a painter
// of its own, so that the interface uses the canvas's kernels.  Counted.
class ImageBlender : public Resource
{
public:
    enum BlendFunc : int {
        kCopy = 0,   // the source replaces the target
        kOver = 1,   // the source over the target
        kBehind = 2, // the source under the target
        kMaskIn = 3, // the target kept where the source is opaque
        kErase = 4,  // the target cleared where the source is opaque
    };

    // Starts with the copy rule.
    explicit ImageBlender(ilImage* target);
    ~ImageBlender() override;
    ImageBlender(const ImageBlender&) = delete;
    ImageBlender& operator=(const ImageBlender&) = delete;

    // Any value that is not a rule selects the copy rule.
    void SetBlendFunc(BlendFunc rule);
    // The box of src at (sx, sy) into the target box at (x, y); 0 on success.
    int copyTile(int x, int y, int nx, int ny, ilImage* src, int sx, int sy, const ilConfig* config);
    // A box of one 32-bit colour in the target's own layout; 0 on success.
    int fillTile(int x, int y, int nx, int ny, unsigned int* colour);

    // The image drawn into, for callers that clip their boxes to it first.
    ilImage* target() const;

private:
    qo::Reference<PaintOps> m_painter;
};
