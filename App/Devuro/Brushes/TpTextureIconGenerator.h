#pragma once

#include "ilVQMemoryImg.h"
#include "qoReference.h"

struct PaintColor;

// Composes the round icons of brush textures: a grain texture as a cut-out of
// its image, a shape texture as its outline in a colour, each clipped to the
// disc of a mask and laid on a common background.  The four resource images
// are loaded once, at construction; every icon is a new RGBA image of the
// background's size.
class TpTextureIconGenerator
{
public:
    TpTextureIconGenerator();
    ~TpTextureIconGenerator() = default;

    TpTextureIconGenerator(const TpTextureIconGenerator&) = delete;
    TpTextureIconGenerator& operator=(const TpTextureIconGenerator&) = delete;

    // Builds the one-channel normal and high-resolution masks from their
    // resources; a missing resource leaves that mask null.
    void initializeMaskIcon();

    // The icon of a grain texture; null without a background at that resolution.
    qo::Reference<ilVQMemoryImg> generateTextureIcons(ilVQMemoryImg* texture, bool highResolution);
    // The icon of a shape in colour; null without a shape or a background.
    qo::Reference<ilVQMemoryImg> generateShapeIcons(ilVQMemoryImg* shape, const PaintColor& colour,
                                                    bool highResolution);

    // The compositions over given resources.  A null texture gives an opaque
    // black square clipped to the disc.
    qo::Reference<ilVQMemoryImg> generateTextureIcon(ilVQMemoryImg* texture, ilVQMemoryImg* background,
                                                     ilVQMemoryImg* mask);
    qo::Reference<ilVQMemoryImg> generateShapeIcon(ilVQMemoryImg* shape, ilVQMemoryImg* background,
                                                   ilVQMemoryImg* mask, unsigned int packedColour);

    // Copies source, scaled to the mask's disc, into the centre of target;
    // nothing when any of them is null.
    void scaleCopyShapeTextureImage(ilVQMemoryImg* target, ilVQMemoryImg* source, ilVQMemoryImg* mask) const;

    // Forgets the disc fraction so that the next centring measures it again
    // (tests that use masks of their own).
    static void resetShapeFractionForTests();

private:
    // The width of the mask's disc over the mask's width, measured once per
    // process from the first mask used.
    static float shapeFraction(ilVQMemoryImg* mask);

    qo::Reference<ilVQMemoryImg> m_background;
    qo::Reference<ilVQMemoryImg> m_mask;
    qo::Reference<ilVQMemoryImg> m_backgroundHighRes;
    qo::Reference<ilVQMemoryImg> m_maskHighRes;

    static float s_shapeFraction; // below 0 until measured
};
