#pragma once

#include "qoIString.h"
#include "qoVector.h"

// What an export job writes: a frame range of a flipbook, the output kind,
// names for the exported layers and the output frame size and rate.
struct qoExportOptions
{
    enum exportType : int {
        kPNGSequence = 0,
        kPSDSequence = 1,
        kMOV = 2,
        kNotProduced = 3,
        kMP4 = 4,
        kAnimatedGIF = 5,
        kTIFF = 6,
    };

    qoExportOptions();

    int m_startFrame = 0;
    // Inclusive; equal to the start frame means one frame, exported as one image.
    int m_endFrame = 0;
    exportType m_type = kPNGSequence;
    // Names of the exported layers in the order of qoFileIOContext::collectLayers.
    qo::vector<qoString::IString> m_layerNames;
    int m_width = 0;
    int m_height = 0;
    int m_frameRate = 0;
    bool m_loop = true;
    bool m_includeBackgroundColor = true;
};
