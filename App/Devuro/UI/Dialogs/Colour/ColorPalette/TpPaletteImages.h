#pragma once

#include "qoIString.h"
#include "qoReference.h"

class ilVQMemoryImg;

// The palette pane's pictures come at the canvas view's resolution: a chip
// is drawn pixel for pixel, whatever the pane's own scale.
namespace TpPaletteImages {

// 2 while the canvas view is at high resolution, else 1.
int hdFactor();
// The resource at the canvas view's resolution, the resource manager's mode
// set back afterwards; none for an empty name or a missing picture.
qo::Reference<ilVQMemoryImg> load(const qoString::IString& name);

} // namespace TpPaletteImages
