#pragma once

#include "ilSize.h"
#include "qoReference.h"

class ilSmartImage;

// A flipbook frame at the export size: the document rectangle of frame drawn
// into a new smart image of width x height with the frame's own fill.  The
// frame keeps its transform state (it may be a cached composite whose state
// others set).  Null when the resampler fails.
qo::Reference<ilSmartImage> frameAtExportSize(ilSmartImage& frame, const ilSize& document, int width, int height);
