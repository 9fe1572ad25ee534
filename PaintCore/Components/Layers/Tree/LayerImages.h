#pragma once

#include "ilTile.h"
#include "qoReference.h"

class ilImage;

// Image steps shared by the layer model.
namespace LayerImages {

// The box of an image's stored content: an image-store image's bounds, else
// the whole image.
ilTile bounds(ilImage* image);

// A paged copy that shares image's pages copy-on-write, so that neither side
// sees the other's later changes and no pixel is copied until then; null for
// null.
qo::Reference<ilImage> sharedCopy(ilImage* image);

} // namespace LayerImages
