#pragma once

#include "LayerStackTransform.h"
#include "ilSmartImage.h"
#include "ilTile.h"
#include "ilXY.h"
#include "qoReference.h"
#include "qoVector.h"

// What the layer stack hands to every layer for one screen update that draws
// layers straight into the frame buffer (a proxy transform being shown).
struct LayerDisplayContext
{
    using FloatPoint = ilXYobj<ilXYstruct<float>, float>;
    using IntPoint = ilXYobj<ilXYstruct<int>, int>;

    LayerDisplayContext();

    // The shown stack's offset, which groups hand on to their children.
    IntPoint stackOffset;
    // Canvas to view.
    LayerStackTransform viewTransform;
    // The part of the canvas the view shows.
    ilTile visibleTile;
    // The frame-buffer region resampled into; its extent is the region's size.
    ilTile frameBufferTile;
    // Added to every layer's resampling position.
    FloatPoint visibleOffset;
    // Taken from the positions of layer (not group) display images.
    FloatPoint viewOrigin;
    // The stack's outline in view coordinates.
    qo::vector<FloatPoint> clippingBoundary;
    // Resample at scale 1 instead of the view's x scale.
    bool unitResampleScale = false;
    // One flag per 128 x 128 cell of the frame-buffer region, row by row;
    // empty means every cell.
    qo::vector<bool> tileVisibilities;
};

// Whether two transforms have the same seven defining numbers (not the
// derived matrix); a number that is no number is unequal to everything.
bool SameDefiningNumbers(const LayerStackTransform& a, const LayerStackTransform& b);

// The parameters a layer's last display image was made for, with the image;
// equal parameters mean the image can be shown again.
struct LayerDisplayImageInfo
{
    using FloatPoint = ilXYobj<ilXYstruct<float>, float>;

    LayerDisplayImageInfo();
    // The defining numbers of both transforms (not the derived matrix), both
    // tiles, the visible offset and the boundary point by point; a number
    // that is no number is unequal to everything.
    bool operator==(const LayerDisplayImageInfo& other) const;
    bool operator!=(const LayerDisplayImageInfo& other) const { return !(*this == other); }

    LayerStackTransform viewTransform;
    LayerStackTransform proxyTransform;
    ilTile visibleTile;
    ilTile frameBufferTile;
    FloatPoint visibleOffset;
    qo::vector<FloatPoint> clippingBoundary;
    qo::Reference<ilSmartImage> displayImage;
    FloatPoint displayOffset;
};
