#pragma once

#include "ilVQMemoryImg.h"
#include "qoIString.h"
#include "qoReference.h"
#include "qoResourceManager.h"

// Whether the canvas is shown at high resolution, and user-interface images
// in their double-size form.  Main thread only.
class HDImageUtil
{
public:
    // High resolution (1) while the current canvas view shows more than one
    // backing pixel per point, else ordinary (0).
    static EHDMode currentRazereVivaMode();
    static bool isRazereVivaHD();
    // "@2x" before the last dot ("Nub.png" gives "Nub@2x.png"); a name that is
    // empty, has no dot, or whose only dot comes first is returned as it is.
    static qoString::IString name2x(const qoString::IString& name);
    // The "@2x" image of the resources, else the ordinary one doubled; none
    // when neither loads.
    static qo::Reference<ilVQMemoryImg> loadImageHD(const qoString::IString& name);
};
