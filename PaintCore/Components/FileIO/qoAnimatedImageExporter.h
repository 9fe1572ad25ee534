#pragma once

#include "qoAnimationExporter.h"

// The animated GIF exporter: held frames lengthen the delay of the picture
// shown before them instead of adding images.
class qoAnimatedImageExporter : public qoAnimationExporter
{
public:
    // The one animated-image exporter, made on first use and kept for the process.
    static qoAnimatedImageExporter* getAnimatedImageExportHandler();

    // Loops for ever when enabled, else plays once.
    void setEnableLoop(bool enable) override { m_noLoop = enable ? 0 : 1; }

protected:
    int m_noLoop = 0;
};
