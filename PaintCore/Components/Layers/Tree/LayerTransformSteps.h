#pragma once

#include "Rect8f.h"
#include "ilTile.h"

class ilSmartImage;

// Steps shared by the preview and the final deform of a layer.
namespace LayerTransformSteps {

// The quadrilateral's box: floor of the smallest and ceiling of the largest
// corner coordinates.
ilTile quadTile(const Rect8f& quad);
// Finite corners whose box stays within the canvas limits.
bool saneQuad(const Rect8f& quad);
// The source's content mapped onto the quadrilateral into target, the tile's
// corner at target's origin.
void deformInto(ilSmartImage* source, const Rect8f& quad, const ilTile& tile, ilSmartImage* target);

} // namespace LayerTransformSteps
