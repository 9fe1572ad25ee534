#pragma once

#include "qoMarkRender.h"

class ilVQMemoryImg;

// Joins a picture at standard density and its double-density form, both
// memory images (premultiplied RGBA, row 0 at the bottom), into the pair an
// item draws from.  The high one gets the device pixel ratio 2.  Either may
// be null; the images are copied.
qoMarkImagePair qoMarkImagePairFromMemory(ilVQMemoryImg* standard, ilVQMemoryImg* high);
